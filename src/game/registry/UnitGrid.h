#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/registry/ListLock.h"

namespace hammerhold {

// A spatial index over the units of one registry list that answers the
// nearest-unit search exactly as a walk of the list in order would: the
// same unit at the same distance, the first added winning a tie.
//
// It stays current by watching each unit's transform, so a query sees every
// unit where it stands at that moment, also when units move between the
// queries of one physics step. Units on a flat grid of x/z cells are found
// by searching rows of cells outwards from the query, within the reach of
// the best found so far; units it cannot keep
// on the grid (with a parent, whose moves it does not hear; far off; not a
// number; a transform watched by something else) are kept aside and always
// measured.
//
// Each cell carries the time of its last change (a unit came, went or moved
// in it), so a search asked again from the same point is answered from its
// memo while no cell that could hold a unit as near as its answer changed.
class UnitGrid {
 public:
  class Node;
  using Handle = std::shared_ptr<Node>;

  struct Found {
    engine::Component* unit = nullptr;
    float distance = 0;
  };

  // Every change is made under `lock`, the lock of the list the grid serves.
  explicit UnitGrid(ListLock& lock);
  ~UnitGrid();
  UnitGrid(const UnitGrid&) = delete;
  UnitGrid& operator=(const UnitGrid&) = delete;

  // Indexes a unit after every unit added before; null or gone units are never found.
  Handle Add(engine::Component* unit);
  void Remove(Node& node);
  void Clear();
  // Lays the grid out, if it must, to hold units anywhere in the box from
  // (x0, z0) to (x1, z1) and somewhat beyond: a crowd known beforehand then
  // lays it out once, not again and again as the crowd fills it.
  void Cover(float x0, float z0, float x1, float z1);

  // A search's answer with what it depends on; the searching unit keeps it
  // from step to step. A copy serves wherever it is asked from: it answers
  // only for the same grid, point and limit.
  struct Memo {
    uint64_t layout = 0;  // the grid's layout it was taken on; 0: none
    bool whole = false;   // no unit was kept aside then
    uint64_t clock = 0;   // the grid's clock when taken
    engine::Vec3 from{0, 0, 0};
    float limit = 0;
    const Node* node = nullptr;  // the unit found, or none
    float distance = 0;
    uint64_t reused = 0;  // answers given from it
  };

  // The live unit nearest to `from` at a distance strictly below `limit`,
  // the earliest added among equals; distances as engine::Distance gives them.
  std::optional<Found> Nearest(const engine::Vec3& from, float limit) const;
  // The same answer, taken from `memo` when nothing it depends on changed,
  // else searched and kept in it; the unit it found last, where it stands
  // now, bounds the new search from the start.
  std::optional<Found> Nearest(const engine::Vec3& from, float limit, Memo& memo) const;

 private:
  struct Item {
    engine::Vec3 position;
    uint64_t order;
    Node* node;
  };
  struct Best;

  // The lines a unit there is put on, and its cell (-1 off the cells).
  int64_t Prefetch(const engine::Vec3& position) const;
  void Place(Node& node, const engine::Transform& transform);
  void Put(Node& node, int64_t cell, const engine::Vec3& position);
  void Unplace(Node& node);
  void Detach(Node& node);
  bool Grow(int64_t cx, int64_t cz);
  // Moves every cell to a grid of these bounds (in cells, inclusive), which
  // hold the old ones unless the grid is empty.
  void Reshape(int64_t x0, int64_t z0, int64_t x1, int64_t z1);
  void Mark(int64_t cell, bool held);
  void Count(int64_t cell, int delta);
  void FindBounds() const;
  void SearchRows(const engine::Vec3& from, Best& best) const;
  static void Offer(const Node& node, uint64_t order, float d, Best& best);
  static void OfferItems(const std::vector<Item>& items, const engine::Vec3& from, Best& best);
  void OfferRow(int64_t z, double ez, const engine::Vec3& from, Best& best) const;
  void Stamp(int64_t cell) { stamps_[cell] = ++clock_; }
  bool Holds(const Memo& memo, const engine::Vec3& from, float limit) const;
  Best Search(const engine::Vec3& from, float limit, const Node* seed = nullptr) const;
  const Node* Seed(const Memo& memo) const;
  void Remember(Memo& memo, const engine::Vec3& from, float limit, const Best& best) const;

  ListLock& lock_;
  uint64_t nextOrder_ = 0;
  std::vector<Handle> nodes_;             // every node, for detaching
  // Removed nodes are kept until the layout changes, so a memo of this
  // layout never points at a freed one.
  std::vector<Handle> removed_;
  std::vector<std::vector<Item>> cells_;  // minX_.. by minZ_.., x fastest
  std::vector<uint64_t> stamps_;          // per cell, the clock at its last change
  // A bit per cell that holds units, rowWords_ words a row, so a search
  // passes over empty stretches a word at a time.
  std::vector<uint64_t> occupied_;
  int64_t rowWords_ = 0;
  uint64_t clock_ = 0;
  uint64_t layout_;  // changes whenever cells are laid out anew; unique among grids
  int64_t minX_ = 0, minZ_ = 0, width_ = 0, depth_ = 0;
  // Units in each column and row of cells, and the cells' bounds that hold
  // any, so a search skips the empty stretches around a crowd.
  std::vector<int64_t> columnUnits_, rowUnits_;
  std::vector<uint64_t> rowsHeld_;  // a bit per row that holds units, so a search passes over the others
  int64_t placed_ = 0;  // units in the cells
  mutable bool boundsStale_ = false;
  mutable int64_t usedX0_ = 0, usedX1_ = -1, usedZ0_ = 0, usedZ1_ = -1;  // in cells, inclusive
  std::vector<Node*> aside_;  // measured on every query
};

}  // namespace hammerhold
