#include "game/registry/UnitGrid.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/SceneObject.h"

namespace hammerhold {
namespace {

// A power of two, so that a cell's bounds and a position's cell are exact;
// about a combatant's width, so a search in a crowd measures few units.
constexpr float kCell = 1;
constexpr float kFar = 1e6f;            // beyond this the grid does not reach
constexpr int64_t kMaxCells = 1 << 20;  // a bound on the grid's memory (a square kilometre)
constexpr int64_t kSlack = 16;          // cells added around a unit that grows the grid

constexpr int64_t kMemoCells = 36;      // a memo that would check more cells holds only while nothing changes
constexpr size_t kKeptRemoved = 256;    // removed nodes kept before a new layout lets them go

// The cell of a coordinate within a few grid widths of zero (every caller
// makes sure), as floor would give it, without a call into libm: the
// baseline instruction set has no rounding instruction.
int64_t CellOf(double v) {
  const auto i = static_cast<int64_t>(v / kCell);
  return i - (static_cast<double>(i) > v / kCell);
}

// The first cell of a row's bits at or after x, up to last, that holds
// units; past last if none.
inline int64_t NextHeld(const uint64_t* words, int64_t x, int64_t last) {
  if (x > last) return x;
  int64_t k = x >> 6;
  uint64_t held = words[k] & (~uint64_t{0} << (x & 63));
  while (!held) {
    if (++k > (last >> 6)) return last + 1;
    held = words[k];
  }
  return std::min(last + 1, (k << 6) + __builtin_ctzll(held));
}

// The last such cell at or before x, down to first (not below 0); before first if none.
inline int64_t PrevHeld(const uint64_t* words, int64_t x, int64_t first) {
  if (x < first) return x;
  int64_t k = x >> 6;
  uint64_t held = words[k] & (~uint64_t{0} >> (63 - (x & 63)));
  while (!held) {
    if (--k < (first >> 6)) return first - 1;
    held = words[k];
  }
  return std::max(first - 1, (k << 6) + 63 - __builtin_clzll(held));
}

// Fewer cells than this along a row are read in order along it: in a crowd
// a search reads a few cells of each row, mostly full, which the order from
// the query's column outwards would not spare.
constexpr int64_t kShortRow = 24;

// Unique across grids, so a memo never matches a grid it was not taken on.
uint64_t NextLayout() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}

}  // namespace

// What a move reads comes first, on one cache line of its own: every unit
// that moves comes here, and thousands of them do not fit the cache.
class alignas(64) UnitGrid::Node final : public engine::TransformWatcher {
 public:
  void TransformMoved(engine::Transform& transform) override {
    if (!grid) return;
    std::lock_guard<ListLock> guard(grid->lock_);
    grid->Place(*this, transform);
  }

  UnitGrid* grid = nullptr;  // none once removed
  int64_t cell = -1;         // in cells_, or none
  Item* item = nullptr;      // its entry in that cell
  // The entry's position, so a move reads neither the cell nor its entry.
  engine::Vec3 position{0, 0, 0};
  bool watching = false;
  bool aside = false;
  size_t slot = 0;  // in its cell or in aside_
  engine::Ref<engine::Component> unit;
  engine::Ref<engine::SceneObject> object;
  uint64_t order = 0;
  size_t index = 0;  // in nodes_
};

struct UnitGrid::Best {
  float limit;  // strict: the caller's range, then the best distance found
  const Node* node = nullptr;
  uint64_t order = 0;  // the node's
};

UnitGrid::UnitGrid(ListLock& lock) : lock_(lock), layout_(NextLayout()) {}

UnitGrid::~UnitGrid() { Clear(); }

UnitGrid::Handle UnitGrid::Add(engine::Component* unit) {
  // A unit joins where its room's crowd was laid out and not read since:
  // the lines of its cell are on their way while the node is made, and the
  // cell's entries while the transform is watched.
  const int64_t cell = unit ? Prefetch(unit->GetTransform().LocalPosition()) : -1;
  auto node = std::make_shared<Node>();
  if (cell >= 0) __builtin_prefetch(cells_[cell].data() + cells_[cell].size(), 1);
  node->grid = this;
  node->order = nextOrder_++;
  node->index = nodes_.size();
  nodes_.push_back(node);
  if (!unit) return node;
  node->unit = unit;
  node->object = &unit->GameObject();
  engine::Transform& transform = unit->GameObject().GetTransform();
  const auto* current = dynamic_cast<const Node*>(transform.Watcher());
  if (!transform.Watcher() || (current && !current->grid)) {
    transform.SetWatcher(node);
    node->watching = true;
  }
  Place(*node, transform);
  return node;
}

int64_t UnitGrid::Prefetch(const engine::Vec3& p) const {
  if (!(std::fabs(p.x) <= kFar && std::fabs(p.z) <= kFar)) return -1;
  const int64_t cx = CellOf(p.x) - minX_, cz = CellOf(p.z) - minZ_;
  if (cx < 0 || cx >= width_ || cz < 0 || cz >= depth_) return -1;
  const int64_t cell = cx + cz * width_;
  __builtin_prefetch(&cells_[cell]);
  __builtin_prefetch(&stamps_[cell], 1);
  __builtin_prefetch(&occupied_[cz * rowWords_ + (cx >> 6)], 1);
  return cell;
}

void UnitGrid::Remove(Node& node) {
  if (node.grid != this) return;
  Unplace(node);
  Detach(node);
  const size_t at = node.index;
  std::swap(nodes_[at], nodes_.back());
  nodes_[at]->index = at;
  removed_.push_back(std::move(nodes_.back()));
  nodes_.pop_back();
  if (removed_.size() >= kKeptRemoved) {
    removed_.clear();
    layout_ = NextLayout();
  }
}

// The cells are emptied, not freed: the next room's units fill the same
// storage instead of growing a grid from nothing.
void UnitGrid::Clear() {
  for (const Handle& node : nodes_) {
    if (node->cell >= 0) {
      cells_[node->cell].clear();
      Mark(node->cell, false);
    }
    Detach(*node);
  }
  nodes_.clear();
  removed_.clear();
  layout_ = NextLayout();
  aside_.clear();
  std::fill(columnUnits_.begin(), columnUnits_.end(), 0);
  std::fill(rowUnits_.begin(), rowUnits_.end(), 0);
  std::fill(rowsHeld_.begin(), rowsHeld_.end(), 0);
  placed_ = 0;
  boundsStale_ = true;
}

void UnitGrid::Detach(Node& node) {
  node.grid = nullptr;
  if (!node.watching) return;
  if (engine::SceneObject* o = node.object.Get(); o && o->GetTransform().Watcher() == &node)
    o->GetTransform().SetWatcher(nullptr);
}

void UnitGrid::Place(Node& node, const engine::Transform& transform) {
  const engine::Vec3 p = transform.LocalPosition();
  // Without a parent the local position is the world position, and the
  // watch reports its every change.
  bool onGrid = node.watching && !transform.Parent() && std::isfinite(p.x) && std::isfinite(p.z) &&
                std::fabs(p.x) <= kFar && std::fabs(p.z) <= kFar;
  const int64_t cx = onGrid ? CellOf(p.x) : 0, cz = onGrid ? CellOf(p.z) : 0;
  if (onGrid && (cx < minX_ || cx >= minX_ + width_ || cz < minZ_ || cz >= minZ_ + depth_)) onGrid = Grow(cx, cz);
  if (!onGrid) {
    if (node.aside) return;
    Unplace(node);
    node.aside = true;
    node.slot = aside_.size();
    aside_.push_back(&node);
    return;
  }
  const int64_t cell = (cx - minX_) + (cz - minZ_) * width_;
  if (node.cell == cell) {
    // Only a change can change an answer; the entry is written only when
    // it would differ, so a unit that stands still touches no cell.
    if (node.position != p) Stamp(cell);
    if (std::memcmp(&node.position, &p, sizeof p) != 0) node.item->position = node.position = p;
    return;
  }
  Unplace(node);
  Put(node, cell, p);
}

void UnitGrid::Put(Node& node, int64_t cell, const engine::Vec3& position) {
  std::vector<Item>& items = cells_[cell];
  node.cell = cell;
  node.slot = items.size();
  node.position = position;
  if (items.empty()) Mark(cell, true);
  const Item* was = items.data();
  items.push_back({position, node.order, &node});
  if (items.data() != was)
    for (Item& item : items) item.node->item = &item;
  else
    node.item = &items.back();
  Count(cell, 1);
  Stamp(cell);
}

void UnitGrid::Mark(int64_t cell, bool held) {
  const int64_t x = cell % width_, z = cell / width_;
  uint64_t& word = occupied_[z * rowWords_ + (x >> 6)];
  const uint64_t bit = uint64_t{1} << (x & 63);
  word = held ? word | bit : word & ~bit;
}

void UnitGrid::Count(int64_t cell, int delta) {
  const int64_t x = cell % width_, z = cell / width_;
  columnUnits_[x] += delta;
  rowUnits_[z] += delta;
  if (rowUnits_[z] == (delta > 0 ? 1 : 0)) rowsHeld_[z >> 6] ^= uint64_t{1} << (z & 63);
  placed_ += delta;
  if (delta < 0) {
    if (columnUnits_[x] == 0 || rowUnits_[z] == 0) boundsStale_ = true;
  } else if (!boundsStale_) {
    const bool none = usedX1_ < usedX0_;
    usedX0_ = none ? minX_ + x : std::min(usedX0_, minX_ + x);
    usedX1_ = none ? minX_ + x : std::max(usedX1_, minX_ + x);
    usedZ0_ = none ? minZ_ + z : std::min(usedZ0_, minZ_ + z);
    usedZ1_ = none ? minZ_ + z : std::max(usedZ1_, minZ_ + z);
  }
}

void UnitGrid::FindBounds() const {
  boundsStale_ = false;
  usedX0_ = usedZ0_ = 0;
  usedX1_ = usedZ1_ = -1;
  auto first = [](const std::vector<int64_t>& n) { return std::find_if(n.begin(), n.end(), [](int64_t k) { return k > 0; }) - n.begin(); };
  auto last = [](const std::vector<int64_t>& n) { return n.rend() - std::find_if(n.rbegin(), n.rend(), [](int64_t k) { return k > 0; }) - 1; };
  const int64_t x0 = first(columnUnits_), z0 = first(rowUnits_);
  if (x0 >= width_ || z0 >= depth_) return;
  usedX0_ = minX_ + x0;
  usedX1_ = minX_ + last(columnUnits_);
  usedZ0_ = minZ_ + z0;
  usedZ1_ = minZ_ + last(rowUnits_);
}

void UnitGrid::Unplace(Node& node) {
  if (node.cell >= 0) {
    std::vector<Item>& items = cells_[node.cell];
    Item& moved = items[node.slot];
    moved = items.back();
    moved.node->slot = node.slot;
    moved.node->item = &moved;
    items.pop_back();
    if (items.empty()) Mark(node.cell, false);
    node.item = nullptr;
    Count(node.cell, -1);
    Stamp(node.cell);
    node.cell = -1;
  }
  if (node.aside) {
    aside_[node.slot] = aside_.back();
    aside_[node.slot]->slot = node.slot;
    aside_.pop_back();
    node.aside = false;
  }
}

bool UnitGrid::Grow(int64_t cx, int64_t cz) {
  if (placed_ == 0 && width_ > 0) {
    // Nothing on the grid: its empty cells move to where the unit is.
    minX_ = cx - width_ / 2;
    minZ_ = cz - depth_ / 2;
    layout_ = NextLayout();
    boundsStale_ = true;
    return true;
  }
  const int64_t slackX = std::max(kSlack, width_ / 2), slackZ = std::max(kSlack, depth_ / 2);
  const bool empty = width_ == 0;
  const int64_t x0 = empty ? cx - slackX : std::min(minX_, cx - slackX);
  const int64_t z0 = empty ? cz - slackZ : std::min(minZ_, cz - slackZ);
  const int64_t x1 = empty ? cx + slackX : std::max(minX_ + width_ - 1, cx + slackX);
  const int64_t z1 = empty ? cz + slackZ : std::max(minZ_ + depth_ - 1, cz + slackZ);
  if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCells) return false;
  Reshape(x0, z0, x1, z1);
  return true;
}

void UnitGrid::Cover(float x0, float z0, float x1, float z1) {
  for (const float v : {x0, z0, x1, z1})
    if (!std::isfinite(v) || std::fabs(v) > kFar) return;
  if (x1 < x0 || z1 < z0) return;
  const int64_t cx0 = CellOf(x0), cz0 = CellOf(z0), cx1 = CellOf(x1), cz1 = CellOf(z1);
  if (width_ > 0 && cx0 >= minX_ && cx1 < minX_ + width_ && cz0 >= minZ_ && cz1 < minZ_ + depth_) return;
  // The slack a grid grows by, so that units straying from the box do not grow it at once.
  const int64_t slackX = std::max(kSlack, (cx1 - cx0 + 1) / 2), slackZ = std::max(kSlack, (cz1 - cz0 + 1) / 2);
  int64_t lx0 = cx0 - slackX, lz0 = cz0 - slackZ, lx1 = cx1 + slackX, lz1 = cz1 + slackZ;
  if (placed_ == 0 && width_ >= lx1 - lx0 + 1 && depth_ >= lz1 - lz0 + 1) {
    // Nothing on the grid, and it is large enough: its empty cells move round the box.
    minX_ = lx0 - (width_ - (lx1 - lx0 + 1)) / 2;
    minZ_ = lz0 - (depth_ - (lz1 - lz0 + 1)) / 2;
    layout_ = NextLayout();
    boundsStale_ = true;
    return;
  }
  if (placed_ > 0) {
    lx0 = std::min(lx0, minX_);
    lz0 = std::min(lz0, minZ_);
    lx1 = std::max(lx1, minX_ + width_ - 1);
    lz1 = std::max(lz1, minZ_ + depth_ - 1);
  }
  if ((lx1 - lx0 + 1) * (lz1 - lz0 + 1) > kMaxCells) return;
  Reshape(lx0, lz0, lx1, lz1);
}

void UnitGrid::Reshape(int64_t x0, int64_t z0, int64_t x1, int64_t z1) {
  const int64_t w = x1 - x0 + 1, d = z1 - z0 + 1;
  std::vector<std::vector<Item>> cells(static_cast<size_t>(w * d));
  std::vector<int64_t> columns(static_cast<size_t>(w)), rows(static_cast<size_t>(d));
  const int64_t words = (w + 63) / 64;
  std::vector<uint64_t> occupied(static_cast<size_t>(words * d));
  // The cells of an empty grid hold nothing to move, and need not lie within the new bounds.
  const int64_t oldWidth = placed_ > 0 ? width_ : 0, oldDepth = placed_ > 0 ? depth_ : 0;
  for (int64_t z = 0; z < oldDepth; ++z)
    for (int64_t x = 0; x < oldWidth; ++x) {
      const int64_t nx = minX_ + x - x0, nz = minZ_ + z - z0, cell = nx + nz * w;
      cells[cell] = std::move(cells_[x + z * width_]);
      for (Item& item : cells[cell]) item.node->cell = cell;
      if (!cells[cell].empty()) occupied[nz * words + (nx >> 6)] |= uint64_t{1} << (nx & 63);
    }
  for (int64_t x = 0; x < oldWidth; ++x) columns[minX_ + x - x0] = columnUnits_[x];
  for (int64_t z = 0; z < oldDepth; ++z) rows[minZ_ + z - z0] = rowUnits_[z];
  std::vector<uint64_t> rowsHeld(static_cast<size_t>((d + 63) / 64));
  for (int64_t z = 0; z < d; ++z)
    if (rows[z] > 0) rowsHeld[z >> 6] |= uint64_t{1} << (z & 63);
  cells_ = std::move(cells);
  occupied_ = std::move(occupied);
  rowWords_ = words;
  stamps_.assign(cells_.size(), clock_);
  layout_ = NextLayout();
  columnUnits_ = std::move(columns);
  rowUnits_ = std::move(rows);
  rowsHeld_ = std::move(rowsHeld);
  minX_ = x0;
  minZ_ = z0;
  width_ = w;
  depth_ = d;
}

// Takes the node if it beats the best so far: nearer, or as near and added
// earlier. Being alive is asked last, as the fewest get that far.
inline void UnitGrid::Offer(const Node& node, uint64_t order, float d, Best& best) {
  const bool better = d < best.limit || (best.node && d == best.limit && order < best.order);
  if (!better || !node.unit.Get()) return;
  best.limit = d;
  best.node = &node;
  best.order = order;
}

// Each item whose squared distance may still be as near as the best (the
// margin covers the rounding of the square and of the root) is measured:
// the root of the square summed as engine::Distance sums it is its distance.
inline void UnitGrid::OfferItems(const std::vector<Item>& items, const engine::Vec3& from, Best& best) {
  float bound = best.limit * best.limit * (1 + 1e-5f);
  for (const Item& item : items) {
    const engine::Vec3 d = from - item.position;
    const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
    if (d2 > bound) continue;
    Offer(*item.node, item.order, std::sqrt(d2), best);
    bound = best.limit * best.limit * (1 + 1e-5f);
  }
}

std::optional<UnitGrid::Found> UnitGrid::Nearest(const engine::Vec3& from, float limit) const {
  if (nodes_.empty()) return std::nullopt;
  const Best best = Search(from, limit);
  if (!best.node) return std::nullopt;
  return Found{best.node->unit.Get(), best.limit};
}

UnitGrid::Best UnitGrid::Search(const engine::Vec3& from, float limit, const Node* seed) const {
  Best best{limit};
  // Any listed unit may be offered first: the answer is the least by
  // distance and order, and the bound it sets only spares cells further off.
  if (seed) Offer(*seed, seed->order, engine::Distance(from, seed->position), best);
  for (const Node* node : aside_)
    if (engine::Component* unit = node->unit.Get())
      Offer(*node, node->order, engine::Distance(from, unit->GetTransform().Position()), best);
  // From a point that is not finite no distance passes the strict test.
  const bool finite = std::isfinite(from.x) && std::isfinite(from.y) && std::isfinite(from.z);
  if (width_ > 0 && limit > 0 && finite) {
    if (std::fabs(from.x) <= 2 * kFar && std::fabs(from.z) <= 2 * kFar)
      SearchRows(from, best);
    else
      for (const auto& items : cells_) OfferItems(items, from, best);
  }
  return best;
}

std::optional<UnitGrid::Found> UnitGrid::Nearest(const engine::Vec3& from, float limit, Memo& memo) const {
  // An empty list (the monsters on a battlefield) has nothing to find; the
  // memo keeps what it says of the time it was taken.
  if (nodes_.empty()) return std::nullopt;
  if (Holds(memo, from, limit)) {
    ++memo.reused;
    if (!memo.node) return std::nullopt;
    return Found{memo.node->unit.Get(), memo.distance};
  }
  const Best best = Search(from, limit, Seed(memo));
  Remember(memo, from, limit, best);
  if (!best.node) return std::nullopt;
  return Found{best.node->unit.Get(), best.limit};
}

// A memo holds while the grid is laid out as then, every unit is on it (one
// kept aside moves unheard), the point and limit are the same, the unit
// found still exists, and nothing changed since or at least none of the cells
// a unit as near could stand in. Those stand within the answer's distance
// (the limit when nothing was found) in the ground plane, as height only adds
// to a distance; the slack covers the rounding of float distances.
bool UnitGrid::Holds(const Memo& memo, const engine::Vec3& from, float limit) const {
  if (memo.layout != layout_ || !memo.whole || memo.from != from || memo.limit != limit || !aside_.empty())
    return false;
  // Unchanged cells keep the node found listed (so not freed); it may have been destroyed.
  if (memo.clock == clock_) return !memo.node || memo.node->unit.Get();
  if (!std::isfinite(from.x) || !std::isfinite(from.z) || std::fabs(from.x) > kFar || std::fabs(from.z) > kFar)
    return false;
  const double reach = static_cast<double>(memo.node ? memo.distance : limit) * (1 + 1e-5) + 1e-3;
  if (!(reach <= kMemoCells)) return false;  // more cells than that across
  const int64_t x0 = std::max(minX_, CellOf(from.x - reach)), x1 = std::min(minX_ + width_ - 1, CellOf(from.x + reach));
  const int64_t z0 = std::max(minZ_, CellOf(from.z - reach)), z1 = std::min(minZ_ + depth_ - 1, CellOf(from.z + reach));
  if (std::max<int64_t>(0, x1 - x0 + 1) * std::max<int64_t>(0, z1 - z0 + 1) > kMemoCells) return false;
  for (int64_t z = z0; z <= z1; ++z) {
    const uint64_t* row = stamps_.data() + (z - minZ_) * width_ - minX_;
    for (int64_t x = x0; x <= x1; ++x)
      if (row[x] > memo.clock) return false;
  }
  return !memo.node || memo.node->unit.Get();
}

// A memo taken while a unit is kept aside never holds: that unit may be the
// one found, and it leaves no trace in the cells when it goes.
void UnitGrid::Remember(Memo& memo, const engine::Vec3& from, float limit, const Best& best) const {
  memo.layout = layout_;
  memo.whole = aside_.empty();
  memo.clock = clock_;
  memo.from = from;
  memo.limit = limit;
  memo.node = best.node;
  memo.distance = best.limit;
}

// The unit a memo of this layout found (so not freed), while it is on the
// grid (a removed one is not).
const UnitGrid::Node* UnitGrid::Seed(const Memo& memo) const {
  const Node* node = memo.node;
  if (memo.layout != layout_ || !node || node->cell < 0) return nullptr;
  return node;
}

// The units of row z (in the grid's own rows) within reach of the query.
// The cells of a short stretch of a crowded row are read one by one; those
// of a row with fewer units than the stretch has cells are found through
// the row's bits, so that its empty cells are not read. A long stretch (a
// search that has found nothing near yet) is read from the query's column
// outwards: the bound the near cells set spares the far ends, as the
// stretch narrows with it by the reach the rows are pruned by. `ez` is the
// row's distance from the query along z.
[[gnu::always_inline]] inline void UnitGrid::OfferRow(int64_t z, double ez, const engine::Vec3& from, Best& best) const {
  const std::vector<Item>* cells = cells_.data() + z * width_;
  const uint64_t* words = occupied_.data() + z * rowWords_;
  const double qx = from.x;
  int64_t lo = usedX0_ - minX_, hi = usedX1_ - minX_;
  auto narrow = [&] {
    const double reach = best.limit * (1 + 1e-5) + 1e-3;
    if (ez > reach) return false;
    const double w = std::min(std::sqrt(reach * reach - ez * ez), 4.0 * kFar);
    lo = std::max(lo, CellOf(qx - w) - minX_);
    hi = std::min(hi, CellOf(qx + w) - minX_);
    return lo <= hi;
  };
  if (!narrow()) return;
  if (hi - lo < kShortRow && rowUnits_[z] > hi - lo) {
    for (int64_t x = lo; x <= hi; ++x)
      if (!cells[x].empty()) OfferItems(cells[x], from, best);
    return;
  }
  if (hi - lo < kShortRow) {
    // At most two words hold the stretch's bits.
    const int64_t k = lo >> 6, s = lo & 63;
    uint64_t held = words[k] >> s;
    if ((hi >> 6) > k) held |= words[k + 1] << (64 - s);
    held &= (uint64_t{2} << (hi - lo)) - 1;
    for (; held; held &= held - 1) OfferItems(cells[lo + __builtin_ctzll(held)], from, best);
    return;
  }
  const int64_t c = std::clamp(CellOf(qx) - minX_, lo, hi);
  int64_t right = NextHeld(words, c, hi), left = PrevHeld(words, c - 1, lo);
  while (right <= hi || left >= lo) {
    const bool takeRight = right <= hi && (left < lo || right - c <= c - left);
    const float limit = best.limit;
    if (takeRight) {
      OfferItems(cells[right], from, best);
      right = NextHeld(words, right + 1, hi);
    } else {
      OfferItems(cells[left], from, best);
      left = PrevHeld(words, left - 1, lo);
    }
    if (best.limit != limit && !narrow()) return;
  }
}

// Only the cells in use that a unit as near as the best so far could stand
// in are visited: the rows that hold units outwards from the query's, the
// nearer of the next one up and the next one down first, each row outwards
// from the query's column. The bound shrinks as better units are found; the
// slop covers the rounding of float distances, and height only adds to a
// distance. Once the nearer of the two rows is out of reach, so is every
// row beyond.
void UnitGrid::SearchRows(const engine::Vec3& from, Best& best) const {
  if (boundsStale_) FindBounds();
  if (usedX1_ < usedX0_) return;
  const double qz = from.z;
  const uint64_t* rows = rowsHeld_.data();
  const int64_t bottom = usedZ0_ - minZ_, top = usedZ1_ - minZ_;
  const int64_t cz = std::clamp(CellOf(qz) - minZ_, bottom, top);
  // Along z, from the query to row z of the grid.
  auto gap = [&](int64_t z) {
    const double z0 = static_cast<double>(z + minZ_) * kCell;
    return std::max(0.0, std::max(z0 - qz, qz - (z0 + kCell)));
  };
  constexpr double kNone = std::numeric_limits<double>::infinity();
  int64_t above = NextHeld(rows, cz, top), below = PrevHeld(rows, cz - 1, bottom);
  double aboveGap = above <= top ? gap(above) : kNone, belowGap = below >= bottom ? gap(below) : kNone;
  for (;;) {
    const bool up = aboveGap <= belowGap;
    const double ez = up ? aboveGap : belowGap;
    if (!(ez <= best.limit * (1 + 1e-5) + 1e-3)) return;
    if (up) {
      OfferRow(above, ez, from, best);
      above = NextHeld(rows, above + 1, top);
      aboveGap = above <= top ? gap(above) : kNone;
    } else {
      OfferRow(below, ez, from, best);
      below = PrevHeld(rows, below - 1, bottom);
      belowGap = below >= bottom ? gap(below) : kNone;
    }
  }
}

}  // namespace hammerhold
