// The least a window of the game can cost: a GLES 3 context that clears and swaps, waiting out
// each 1/60 s, for as many seconds as asked (default 5). Its CPU time is the idle floor.
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 5;
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    GLFWwindow* w = glfwCreateWindow(390, 844, "floor", nullptr, nullptr);
    if (!w) {
        std::fprintf(stderr, "clear floor: no GLES 3 window\n");
        return 1;
    }
    glfwMakeContextCurrent(w);
    glfwSwapInterval(1);
    auto frame = std::chrono::microseconds(16667);
    auto due = std::chrono::steady_clock::now();
    for (double start = glfwGetTime(); glfwGetTime() - start < seconds && !glfwWindowShouldClose(w);) {
        glfwPollEvents();
        glClearColor(0.2f, 0.4f, 0.6f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glfwSwapBuffers(w);
        due += frame;
        std::this_thread::sleep_until(due);
    }
    glfwDestroyWindow(w);
    glfwTerminate();
    return 0;
}
