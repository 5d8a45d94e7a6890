// MaxAudio.dll of the stand-in host on Windows: the host's audio library.
// Its export table (made at build time from the declarations of the frame)
// forwards every operation to MaxAPI.dll, where the host keeps them all.
