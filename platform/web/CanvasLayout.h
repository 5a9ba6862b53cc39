// How the platform's screen sits in a browser window: a whole number of
// device pixels per screen pixel, so that the 8-bit picture stays crisp.
#pragma once

struct CanvasLayout {
  int scale = 1;          // device pixels per screen pixel
  int screenWidth = 0;    // the platform screen, in its own pixels
  int screenHeight = 0;
  double cssWidth = 0;    // the canvas's size on the page, in CSS pixels
  double cssHeight = 0;
};

// For a viewport of cssWidth x cssHeight CSS pixels at devicePixelRatio dpr:
// the largest whole scale at or below dpr (at least 1), and the screen that
// fills the viewport at it.
CanvasLayout LayoutForViewport(double cssWidth, double cssHeight, double dpr);
