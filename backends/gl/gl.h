#pragma once
// The GL entry points of the renderer: OpenGL ES 3.0, which is also WebGL2. Only this folder and
// the apps include it.
#include <GLES3/gl3.h>
