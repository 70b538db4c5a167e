#include "game/registry/UnitGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace hammerhold {
namespace {

// A power of two, so that a cell's bounds and a position's cell are exact.
constexpr float kCell = 4;
constexpr float kFar = 1e6f;            // beyond this the grid does not reach
constexpr int64_t kMaxCells = 1 << 18;  // a bound on the grid's memory
constexpr int64_t kSlack = 16;          // cells added around a unit that grows the grid

int64_t CellOf(float v) { return static_cast<int64_t>(std::floor(static_cast<double>(v) / kCell)); }

}  // namespace

class UnitGrid::Node final : public engine::TransformWatcher {
 public:
  void TransformMoved(engine::Transform& transform) override {
    if (!grid) return;
    std::lock_guard<std::recursive_mutex> guard(grid->lock_);
    grid->Place(*this, transform);
  }

  UnitGrid* grid = nullptr;  // none once removed
  engine::Ref<engine::Component> unit;
  engine::Ref<engine::SceneObject> object;
  uint64_t order = 0;
  size_t index = 0;  // in nodes_
  bool watching = false;
  int64_t cell = -1;  // in cells_, or none
  bool aside = false;
  size_t slot = 0;  // in its cell or in aside_
};

struct UnitGrid::Best {
  float limit;  // strict: the caller's range, then the best distance found
  const Node* node = nullptr;
  uint64_t order = 0;  // the node's
};

UnitGrid::~UnitGrid() { Clear(); }

UnitGrid::Handle UnitGrid::Add(engine::Component* unit) {
  auto node = std::make_shared<Node>();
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

void UnitGrid::Remove(Node& node) {
  if (node.grid != this) return;
  Unplace(node);
  Detach(node);
  const size_t at = node.index;
  std::swap(nodes_[at], nodes_.back());
  nodes_[at]->index = at;
  nodes_.pop_back();
}

void UnitGrid::Clear() {
  for (const Handle& node : nodes_) Detach(*node);
  nodes_.clear();
  cells_.clear();
  aside_.clear();
  columnUnits_.clear();
  rowUnits_.clear();
  minX_ = minZ_ = width_ = depth_ = 0;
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
  bool onGrid = node.watching && !transform.GameObject().Parent() && std::isfinite(p.x) && std::isfinite(p.z) &&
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
    cells_[cell][node.slot].position = p;
    return;
  }
  Unplace(node);
  Put(node, cell, p);
}

void UnitGrid::Put(Node& node, int64_t cell, const engine::Vec3& position) {
  std::vector<Item>& items = cells_[cell];
  node.cell = cell;
  node.slot = items.size();
  items.push_back({position, node.order, &node});
  Count(cell, 1);
}

void UnitGrid::Count(int64_t cell, int delta) {
  const int64_t x = cell % width_, z = cell / width_;
  columnUnits_[x] += delta;
  rowUnits_[z] += delta;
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
    items[node.slot] = items.back();
    items[node.slot].node->slot = node.slot;
    items.pop_back();
    Count(node.cell, -1);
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
  const int64_t slackX = std::max(kSlack, width_ / 2), slackZ = std::max(kSlack, depth_ / 2);
  const bool empty = width_ == 0;
  const int64_t x0 = empty ? cx - slackX : std::min(minX_, cx - slackX);
  const int64_t z0 = empty ? cz - slackZ : std::min(minZ_, cz - slackZ);
  const int64_t x1 = empty ? cx + slackX : std::max(minX_ + width_ - 1, cx + slackX);
  const int64_t z1 = empty ? cz + slackZ : std::max(minZ_ + depth_ - 1, cz + slackZ);
  const int64_t w = x1 - x0 + 1, d = z1 - z0 + 1;
  if (w * d > kMaxCells) return false;
  std::vector<std::vector<Item>> cells(static_cast<size_t>(w * d));
  std::vector<int64_t> columns(static_cast<size_t>(w)), rows(static_cast<size_t>(d));
  for (int64_t z = 0; z < depth_; ++z)
    for (int64_t x = 0; x < width_; ++x) {
      const int64_t cell = (minX_ + x - x0) + (minZ_ + z - z0) * w;
      cells[cell] = std::move(cells_[x + z * width_]);
      for (Item& item : cells[cell]) item.node->cell = cell;
    }
  for (int64_t x = 0; x < width_; ++x) columns[minX_ + x - x0] = columnUnits_[x];
  for (int64_t z = 0; z < depth_; ++z) rows[minZ_ + z - z0] = rowUnits_[z];
  cells_ = std::move(cells);
  columnUnits_ = std::move(columns);
  rowUnits_ = std::move(rows);
  minX_ = x0;
  minZ_ = z0;
  width_ = w;
  depth_ = d;
  return true;
}

// Takes the node if it beats the best so far: nearer, or as near and added
// earlier. Being alive is asked last, as the fewest get that far.
void UnitGrid::Offer(const Node& node, uint64_t order, float d, Best& best) {
  const bool better = d < best.limit || (best.node && d == best.limit && order < best.order);
  if (!better || !node.unit.Get()) return;
  best.limit = d;
  best.node = &node;
  best.order = order;
}

// Whether a point at squared distance d2 may still be as near as the best:
// the margin covers the rounding of the square and of the root taken later.
bool UnitGrid::MayBeNear(float d2, const Best& best) { return !(d2 > best.limit * best.limit * (1 + 1e-5f)); }

void UnitGrid::OfferItem(const Item& item, const engine::Vec3& from, Best& best) {
  const engine::Vec3 d = item.position - from;
  if (MayBeNear(d.x * d.x + d.y * d.y + d.z * d.z, best))
    Offer(*item.node, item.order, engine::Distance(from, item.position), best);
}

std::optional<UnitGrid::Found> UnitGrid::Nearest(const engine::Vec3& from, float limit) const {
  Best best{limit};
  for (const Node* node : aside_)
    if (engine::Component* unit = node->unit.Get())
      Offer(*node, node->order, engine::Distance(from, unit->GetTransform().Position()), best);
  // From a point that is not finite no distance passes the strict test.
  const bool finite = std::isfinite(from.x) && std::isfinite(from.y) && std::isfinite(from.z);
  if (width_ > 0 && limit > 0 && finite) {
    if (std::fabs(from.x) <= 2 * kFar && std::fabs(from.z) <= 2 * kFar)
      SearchRings(from, best);
    else
      for (const auto& items : cells_)
        for (const Item& item : items) OfferItem(item, from, best);
  }
  if (!best.node) return std::nullopt;
  return Found{best.node->unit.Get(), best.limit};
}

// Only the cells between the bounds of those holding units are visited:
// the others are empty, so the answer is the same.
void UnitGrid::SearchRings(const engine::Vec3& from, Best& best) const {
  if (boundsStale_) FindBounds();
  if (usedX1_ < usedX0_) return;
  const double qx = from.x, qz = from.z, cell = kCell;
  const int64_t cx = CellOf(from.x), cz = CellOf(from.z);
  const int64_t lowX = usedX0_, lowZ = usedZ0_, maxX = usedX1_, maxZ = usedZ1_;
  auto visit = [&](int64_t x, int64_t z) {
    const std::vector<Item>& items = cells_[(x - minX_) + (z - minZ_) * width_];
    if (items.empty()) return;
    // A cell wholly further off than the best so far holds nothing better.
    const double ex = std::max({0.0, x * cell - qx, qx - (x + 1) * cell});
    const double ez = std::max({0.0, z * cell - qz, qz - (z + 1) * cell});
    if (!MayBeNear(static_cast<float>(ex * ex + ez * ez) * (1 - 1e-5f), best)) return;
    for (const Item& item : items) OfferItem(item, from, best);
  };
  for (int64_t r = 0;; ++r) {
    if (r > 0) {
      // How near anything beyond the rings searched so far can be, by x or z
      // alone; the slop covers the rounding of a float distance.
      const double gap =
          std::min({qx - (cx - r + 1) * cell, (cx + r) * cell - qx, qz - (cz - r + 1) * cell, (cz + r) * cell - qz});
      if (gap > best.limit * (1 + 1e-5) + 1e-3) return;
    }
    const int64_t x0 = cx - r, x1 = cx + r, z0 = cz - r, z1 = cz + r;
    const int64_t lx = std::max(x0, lowX), hx = std::min(x1, maxX);
    const int64_t lz = std::max(z0 + 1, lowZ), hz = std::min(z1 - 1, maxZ);
    if (z0 >= lowZ && z0 <= maxZ)
      for (int64_t x = lx; x <= hx; ++x) visit(x, z0);
    if (z1 != z0 && z1 >= lowZ && z1 <= maxZ)
      for (int64_t x = lx; x <= hx; ++x) visit(x, z1);
    if (x0 >= lowX && x0 <= maxX)
      for (int64_t z = lz; z <= hz; ++z) visit(x0, z);
    if (x1 != x0 && x1 >= lowX && x1 <= maxX)
      for (int64_t z = lz; z <= hz; ++z) visit(x1, z);
    if (x0 <= lowX && x1 >= maxX && z0 <= lowZ && z1 >= maxZ) return;  // every unit is behind us
  }
}

}  // namespace hammerhold
