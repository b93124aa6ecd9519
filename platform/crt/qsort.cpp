// qsort as a heap sort: O(n log n) in every case and no recursion, which
// suits a 128 KiB stack.
#include <stddef.h>

namespace {

using Compare = int (*)(const void *, const void *);

class Elements {
 public:
  Elements(void *base, size_t size, Compare compare)
      : base_(static_cast<unsigned char *>(base)), size_(size), compare_(compare) {}

  bool Less(size_t a, size_t b) const { return compare_(At(a), At(b)) < 0; }
  void Swap(size_t a, size_t b) const {
    unsigned char *left = At(a);
    unsigned char *right = At(b);
    for (size_t i = 0; i < size_; ++i) {
      const unsigned char byte = left[i];
      left[i] = right[i];
      right[i] = byte;
    }
  }

  // Moves element `root` down until the heap of `count` elements is ordered.
  void SiftDown(size_t root, size_t count) const {
    for (;;) {
      size_t largest = root;
      const size_t left = 2 * root + 1;
      const size_t right = left + 1;
      if (left < count && Less(largest, left)) largest = left;
      if (right < count && Less(largest, right)) largest = right;
      if (largest == root) return;
      Swap(root, largest);
      root = largest;
    }
  }

 private:
  unsigned char *At(size_t index) const { return base_ + index * size_; }

  unsigned char *base_ = nullptr;
  size_t size_ = 0;
  Compare compare_ = nullptr;
};

}  // namespace

extern "C" void qsort(void *base, size_t count, size_t size, Compare compare) {
  if (count < 2 || size == 0) return;
  const Elements elements(base, size, compare);
  for (size_t root = count / 2; root-- > 0;) elements.SiftDown(root, count);
  for (size_t end = count - 1; end > 0; --end) {
    elements.Swap(0, end);
    elements.SiftDown(0, end);
  }
}
