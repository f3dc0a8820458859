#pragma once

#include "ui/toolkit/canvas.h"

// The desktop theme's colours, read from the application palette when asked for, so a
// changed theme shows at the next repaint. An application object must exist.
TColour clInfoBk();   // tooltip background
TColour cl3DLight();  // light face of 3-D elements
TColour clBtnFace();  // button face
