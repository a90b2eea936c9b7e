// The least a window or page of the game can cost: a GLES 3 (WebGL2) context that clears and
// swaps at 60 frames a second. On the desktop it waits out each 1/60 s itself and runs for as
// many seconds as asked (default 5); in the browser the page's animation frames pace it and it
// marks its first frame as "floor-first-frame". Its CPU time, download and first frame are the
// floors of the game's.
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <chrono>
#include <thread>
#endif

namespace {

GLFWwindow* window = nullptr;

void frame() {
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glfwSwapBuffers(window);
    glfwPollEvents();
#ifdef __EMSCRIPTEN__
    static bool marked = false;
    if (!marked) {
        marked = true;
        EM_ASM(performance.mark('floor-first-frame'));
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    window = glfwCreateWindow(390, 844, "floor", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "clear floor: no GLES 3 window\n");
        return 1;
    }
    glfwMakeContextCurrent(window);
#ifdef __EMSCRIPTEN__
    (void)argc;
    (void)argv;
    emscripten_set_main_loop(frame, 0, true);
#else
    double seconds = argc > 1 ? std::atof(argv[1]) : 5;
    auto due = std::chrono::steady_clock::now();
    for (double start = glfwGetTime(); glfwGetTime() - start < seconds && !glfwWindowShouldClose(window);) {
        frame();
        due += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(due);
    }
    glfwDestroyWindow(window);
    glfwTerminate();
#endif
    return 0;
}
