// The browser draws the art itself (render/web/svg_rasterizer.cpp): the browser build links
// no librsvg or cairo, so it has no vector library table to bind.
