/* Preloaded into a program (LD_PRELOAD) to time its start-up without touching its code:
 * on the first buffer swap, the first frame the window presents, it writes the time
 * (CLOCK_REALTIME, seconds since the epoch) to the file named by VELKORA_FIRST_FRAME_FILE
 * and, when VELKORA_FIRST_FRAME_EXIT is 1, ends the process at once with status 0.
 * raylib here runs on SDL, so SDL_GL_SwapWindow is the swap; glXSwapBuffers is wrapped
 * too for a raylib on GLFW. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int firstFrameSeen = 0;

static void NoteFirstFrame(void) {
    if (firstFrameSeen) return;
    firstFrameSeen = 1;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* path = getenv("VELKORA_FIRST_FRAME_FILE");
    if (path != NULL && path[0] != '\0') {
        FILE* file = fopen(path, "w");
        if (file != NULL) {
            fprintf(file, "%lld.%09ld\n", (long long)now.tv_sec, now.tv_nsec);
            fclose(file);
        }
    }
    const char* exitNow = getenv("VELKORA_FIRST_FRAME_EXIT");
    if (exitNow != NULL && strcmp(exitNow, "1") == 0) _exit(0);
}

void SDL_GL_SwapWindow(void* window) {
    NoteFirstFrame();
    void (*swap)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (swap != NULL) swap(window);
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    NoteFirstFrame();
    void (*swap)(void*, unsigned long) =
        (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
    if (swap != NULL) swap(display, drawable);
}
