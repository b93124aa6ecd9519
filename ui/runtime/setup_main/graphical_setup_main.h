// The main function of a run: the root views, the redraw manager, the hit
// test root, the fonts, the content (setup pages or flash tool), and the
// event loop until the user leaves. A later run reuses the views and the
// registrations of the first.
#pragma once

class CView;

void GraphicalSetupMain();

// The root of everything drawn and the layer the pages live in; NULL before
// the first run.
CView *GetSetupRootView();
CView *GetSetupPageLayer();
