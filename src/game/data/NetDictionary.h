#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/data/HashPrimes.h"

namespace hammerhold {

// A map from text to V that behaves as .NET's Dictionary<string, V> does in
// what the save file shows: enumeration in insertion order where a removed
// entry's place goes to the next insertion (the last freed place first), the
// change counter, and the size of the bucket table.
template <class V>
class NetDictionary {
 public:
  struct Entry {
    std::string key;
    V value{};
    bool used = false;
    int32_t nextFree = -1;
  };

  class Iterator {
   public:
    using value_type = Entry;
    Iterator(Entry* at, Entry* end) : at_(at), end_(end) { Skip(); }
    Entry& operator*() const { return *at_; }
    Entry* operator->() const { return at_; }
    Iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    void Skip() {
      while (at_ != end_ && !at_->used) ++at_;
    }
    Entry* at_;
    Entry* end_;
  };

  // As the deserializer rebuilds one: a table of at least hashSize buckets
  // (none when 0), the pairs added in order, then the stored change counter.
  static NetDictionary Deserialized(int32_t hashSize, int32_t version, std::vector<std::pair<std::string, V>>&& pairs) {
    NetDictionary d;
    if (hashSize != 0) {
      d.hashSize_ = GetPrime(hashSize);
      d.entries_.reserve(pairs.size());
      for (auto& [key, value] : pairs) d.Add(std::move(key), std::move(value));
    }
    d.version_ = version;
    return d;
  }

  // Throws std::invalid_argument when the key is already there.
  void Add(std::string key, V value) {
    if (index_.contains(key)) throw std::invalid_argument("an entry with the key \"" + key + "\" already exists");
    Insert(std::move(key), std::move(value));
  }

  // The indexer's set: replaces the value of an existing key, else adds.
  void Set(const std::string& key, V value) {
    if (V* existing = Find(key)) {
      *existing = std::move(value);
      ++version_;
      return;
    }
    Insert(key, std::move(value));
  }

  bool Remove(const std::string& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return false;
    Entry& e = entries_[static_cast<size_t>(it->second)];
    e = Entry{};
    e.nextFree = freeList_;
    freeList_ = it->second;
    ++freeCount_;
    index_.erase(it);
    ++version_;
    return true;
  }

  void Clear() {
    if (!entries_.empty()) {
      entries_.clear();
      index_.clear();
      freeList_ = -1;
      freeCount_ = 0;
    }
    ++version_;
  }

  V* Find(const std::string& key) {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[static_cast<size_t>(it->second)].value;
  }
  const V* Find(const std::string& key) const { return const_cast<NetDictionary*>(this)->Find(key); }
  bool Contains(const std::string& key) const { return index_.contains(key); }

  int32_t Count() const { return static_cast<int32_t>(entries_.size()) - freeCount_; }
  int32_t Version() const { return version_; }
  int32_t HashSize() const { return hashSize_; }

  Iterator begin() { return {entries_.data(), entries_.data() + entries_.size()}; }
  Iterator end() { return {entries_.data() + entries_.size(), entries_.data() + entries_.size()}; }
  Iterator begin() const { return const_cast<NetDictionary*>(this)->begin(); }
  Iterator end() const { return const_cast<NetDictionary*>(this)->end(); }

 private:
  void Insert(std::string key, V value) {
    if (hashSize_ == 0) hashSize_ = GetPrime(0);
    int32_t at;
    if (freeCount_ > 0) {
      at = freeList_;
      freeList_ = entries_[static_cast<size_t>(at)].nextFree;
      --freeCount_;
    } else {
      if (static_cast<int32_t>(entries_.size()) == hashSize_) hashSize_ = ExpandPrime(hashSize_);
      at = static_cast<int32_t>(entries_.size());
      entries_.emplace_back();
    }
    Entry& e = entries_[static_cast<size_t>(at)];
    index_.emplace(key, at);
    e.key = std::move(key);
    e.value = std::move(value);
    e.used = true;
    e.nextFree = -1;
    ++version_;
  }

  std::vector<Entry> entries_;
  std::unordered_map<std::string, int32_t> index_;
  int32_t freeList_ = -1;
  int32_t freeCount_ = 0;
  int32_t version_ = 0;
  int32_t hashSize_ = 0;
};

}  // namespace hammerhold
