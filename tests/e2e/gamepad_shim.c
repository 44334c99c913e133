/* Preloaded into the game (LD_PRELOAD) to give it a game controller that only exists in
 * software: SDL attaches a virtual controller inside the process, and a test presses its
 * buttons and moves its sticks by appending lines to the file named by
 * VELKORA_PAD_SCRIPT. The machines that run the tests have no input devices at all, so
 * this is the only controller the game can meet there.
 *
 * The shim reads the file at every buffer swap (once per frame, just before raylib polls
 * its input) and carries out at most one line per frame, so a press and its release are
 * never seen in the same poll:
 *   plug                 attach the controller (as if it were plugged in now)
 *   unplug               detach it
 *   down BUTTON          hold a button: a b x y back guide start lstick rstick lb rb
 *   up BUTTON                           up down left right (the d-pad)
 *   axis AXIS VALUE      move an axis to VALUE (-32768..32767): lx ly rx ry lt rt
 *   wait FRAMES          let that many frames pass
 *   drop PATH            drop the file PATH on the window
 * Lines the shim does not understand are reported on stderr and skipped.
 *
 * A file dropped on a window reaches SDL through the X drag-and-drop protocol, a
 * conversation between two X clients that xdotool cannot hold; SDL turns the drop into an
 * SDL_DROPFILE event, and the shim pushes that same event, which raylib takes as it takes a
 * real drop.
 *
 * The shim is also the tests' frame meter: when VELKORA_FRAME_LOG names a file, every
 * buffer swap overwrites it with one line, "FRAMES GAME_MS WALL_MS": the frames presented
 * so far, the game's own clock (the time between frames, each counted up to the quarter of
 * a second the game's longest step allows, as the game's timers count it) and the wall
 * clock in milliseconds since 1970 when that frame was presented. A test waits on the
 * game's clock, not its own, so a loaded machine that slows the game down slows the
 * deadlines with it.
 *
 * The tests' keyboard never repeats a held key: X repeats a key held past its repeat delay
 * (660 ms unless set otherwise), a menu moves on at every repeat, and on a loaded machine a
 * test's short press can last that long. The shim drops SDL's repeated key-down events, so
 * a key is pressed once however long the test holds it. */
#define _GNU_SOURCE
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static FILE* script = NULL;
static int scriptOpened = 0;
static int framesToWait = 0;
static int deviceIndex = -1;
static SDL_Joystick* pad = NULL;

static int ButtonNamed(const char* name) {
    static const char* const names[] = {"a",     "b",     "x",      "y",      "back",
                                        "guide", "start", "lstick", "rstick", "lb",
                                        "rb",    "up",    "down",   "left",   "right"};
    for (int i = 0; i < (int)(sizeof names / sizeof names[0]); ++i) {
        if (strcmp(names[i], name) == 0) return i; /* SDL_GameControllerButton order */
    }
    return -1;
}

static int AxisNamed(const char* name) {
    static const char* const names[] = {"lx", "ly", "rx", "ry", "lt", "rt"};
    for (int i = 0; i < (int)(sizeof names / sizeof names[0]); ++i) {
        if (strcmp(names[i], name) == 0) return i; /* SDL_GameControllerAxis order */
    }
    return -1;
}

static void Plug(void) {
    if (pad != NULL) return;
    SDL_VirtualJoystickDesc desc;
    memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.name = "Virtual test controller";
    deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex < 0) {
        fprintf(stderr, "gamepad shim: cannot attach a virtual controller: %s\n", SDL_GetError());
        return;
    }
    pad = SDL_JoystickOpen(deviceIndex);
    if (pad == NULL) {
        fprintf(stderr, "gamepad shim: cannot open the virtual controller: %s\n", SDL_GetError());
        return;
    }
    /* Triggers rest at 0 on a real controller; SDL's virtual axes start at 0 too. */
    fprintf(stderr, "gamepad shim: virtual controller attached as device %d\n", deviceIndex);
}

static void Unplug(void) {
    if (pad == NULL) return;
    SDL_JoystickClose(pad);
    pad = NULL;
    /* The virtual joystick's device index is its place among all joysticks now. */
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickIsVirtual(i)) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    fprintf(stderr, "gamepad shim: virtual controller detached\n");
}

/* SDL hands the dropped path to whoever takes the event, who frees it with SDL_free. */
static void Drop(const char* path) {
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(path);
    event.drop.windowID = 0;
    if (SDL_PushEvent(&event) < 0) {
        fprintf(stderr, "gamepad shim: cannot drop %s: %s\n", path, SDL_GetError());
        SDL_free(event.drop.file);
        return;
    }
    fprintf(stderr, "gamepad shim: dropped %s\n", path);
}

static void Carry(const char* line) {
    if (strncmp(line, "drop ", 5) == 0) {
        Drop(line + 5);
        return;
    }
    char verb[16] = "", what[16] = "";
    int value = 0;
    const int fields = sscanf(line, "%15s %15s %d", verb, what, &value);
    if (fields < 1) return;
    if (strcmp(verb, "plug") == 0) {
        Plug();
    } else if (strcmp(verb, "unplug") == 0) {
        Unplug();
    } else if (strcmp(verb, "wait") == 0 && fields >= 2) {
        framesToWait = atoi(what);
    } else if ((strcmp(verb, "down") == 0 || strcmp(verb, "up") == 0) && fields >= 2 &&
               ButtonNamed(what) >= 0) {
        if (pad != NULL) {
            SDL_JoystickSetVirtualButton(pad, ButtonNamed(what), strcmp(verb, "down") == 0);
        }
    } else if (strcmp(verb, "axis") == 0 && fields == 3 && AxisNamed(what) >= 0) {
        if (pad != NULL) SDL_JoystickSetVirtualAxis(pad, AxisNamed(what), (Sint16)value);
    } else {
        fprintf(stderr, "gamepad shim: cannot carry out \"%s\"\n", line);
    }
}

static void NextFrame(void) {
    if (!scriptOpened) {
        scriptOpened = 1;
        const char* path = getenv("VELKORA_PAD_SCRIPT");
        if (path != NULL && path[0] != '\0') script = fopen(path, "r");
    }
    if (script == NULL) return;
    if (framesToWait > 0) {
        --framesToWait;
        return;
    }
    char line[1024];
    const long start = ftell(script);
    if (fgets(line, sizeof line, script) == NULL) {
        clearerr(script);
        return;
    }
    /* A line still being written is read again once it is whole. */
    if (strchr(line, '\n') == NULL) {
        fseek(script, start, SEEK_SET);
        return;
    }
    line[strcspn(line, "\n")] = '\0';
    Carry(line);
}

static long long MillisecondsOn(clockid_t clock) {
    struct timespec now;
    clock_gettime(clock, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

/* Called just after a frame is presented. */
static void MeterFrame(void) {
    static int meterOpened = 0;
    static int meter = -1;
    static long long frames = 0, gameMs = 0, lastMs = -1;
    if (!meterOpened) {
        meterOpened = 1;
        const char* path = getenv("VELKORA_FRAME_LOG");
        if (path != NULL && path[0] != '\0') meter = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (meter < 0) return;
    const long long monotonicMs = MillisecondsOn(CLOCK_MONOTONIC);
    /* The game's first frame lasts no time; later ones their own time, up to an hour. */
    const long long kLongestStepMs = 3600LL * 1000LL;
    if (lastMs >= 0) {
        const long long step = monotonicMs - lastMs;
        gameMs += step < kLongestStepMs ? step : kLongestStepMs;
    }
    lastMs = monotonicMs;
    ++frames;
    /* One fixed-width write at the file's start: a reader never sees half a line. */
    char line[64];
    const int length = snprintf(line, sizeof line, "%12lld %12lld %15lld\n", frames, gameMs,
                                MillisecondsOn(CLOCK_REALTIME));
    if (pwrite(meter, line, (size_t)length, 0) != length) {
        close(meter);
        meter = -1;
    }
}

int SDL_PollEvent(SDL_Event* event) {
    int (*poll)(SDL_Event*) = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    if (poll == NULL) return 0;
    for (;;) {
        const int got = poll(event);
        if (got == 0 || event == NULL || event->type != SDL_KEYDOWN || !event->key.repeat) {
            return got;
        }
    }
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    NextFrame();
    void (*swap)(SDL_Window*) = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (swap != NULL) swap(window);
    MeterFrame();
}
