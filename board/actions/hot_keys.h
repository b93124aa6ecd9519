// The board's hot keys of the graphical setup: each handler acts only on
// the pages it belongs to and ignores its key elsewhere.
#pragma once

// F10: the save summary, on the advanced mode's root.
void SaveHotKey(void *, void *, void *);
// F2: "Load Previous Values?", on the advanced mode's root.
void LoadPreviousValuesHotKey(void *, void *, void *);
// F5: "Load Optimized Defaults?", on the advanced mode's root.
void LoadOptimizedDefaultsHotKey(void *, void *, void *);
// F1: the general help, on the advanced mode's root.
void GeneralHelpHotKey(void *, void *, void *);
// Esc: "Quit without saving?" on the advanced mode's root; elsewhere the
// current page comes back in front of the pop-up or tool page.
void EscapeHotKey(void *, void *, void *);
