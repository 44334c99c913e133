// How much memory the running game holds: its resident set as the kernel reports it, and
// what the main thread's C heap has handed out and not had back, where the game's own
// objects live (a leak of ours shows there; a driver cache or a thread's arena does not).
#pragma once

// VmRSS of this process in kilobytes, from /proc/self/status (on Windows the working set);
// -1 when it cannot be read. The heap figures below are glibc's: -1 each on Windows.
long ResidentKilobytes();

// Bytes allocated with malloc and not yet freed in the main arena, in kilobytes (glibc's
// mallinfo2, which does not see the arenas of other threads such as the renderer's).
long HeapInUseKilobytes();

// The main arena's size, in use and free together, in kilobytes: when it grows while the
// bytes in use stay put, the growth is free space the heap keeps (fragmentation).
long HeapArenaKilobytes();

// The `[heap]` mapping (the main arena's memory from brk) as /proc/self/smaps reports it: its
// size and how much of it is resident, in kilobytes; -1 each when it cannot be read. Pages
// of the arena's free space that were never written are not resident; when later
// allocations write them, the resident part grows towards the size while nothing leaks.
struct MappingKilobytes {
    long size = -1;
    long resident = -1;
};
MappingKilobytes HeapMappingKilobytes();
