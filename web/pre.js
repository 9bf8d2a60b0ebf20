// Runs inside the game's module before anything else of it.
//
// The canvas's pixels follow the device's pixel ratio, capped: a phone of ratio 3 would make the
// game fill and shade 2.25 times the pixels of ratio 2 for a picture the eye hardly tells apart.
// SDL reads the ratio through emscripten_get_device_pixel_ratio, which reads this name; declared
// here it is the module's own, and the page's window keeps the real one.
var devicePixelRatio =
  typeof window !== 'undefined'
    ? Math.min(window.devicePixelRatio || 1, Module['maxPixelRatio'] || 2)
    : 1;
