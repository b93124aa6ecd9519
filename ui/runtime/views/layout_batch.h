// Holds back the arranging of views while a page's widgets are made and
// given their properties. Each row that gets its size would otherwise make
// its list place every row again and fit itself around them, so a page of
// n rows cost n passes of n; within a batch a view only notes that it is
// to be arranged, and the last batch to end arranges each noted view once,
// the deepest first, so that a list is fitted around rows already placed.
#pragma once

class CView;

class CLayoutBatch {
 public:
  CLayoutBatch();
  ~CLayoutBatch();
  CLayoutBatch(const CLayoutBatch &) = delete;
  CLayoutBatch &operator=(const CLayoutBatch &) = delete;

  static bool Active();
  // Notes the view, once, for the end of the batch; it is kept alive until
  // then.
  static void Defer(CView *view);
};
