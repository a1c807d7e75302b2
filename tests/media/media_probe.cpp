// A small program for the tests that must run a separate executable:
//   media_probe appdir             prints AppDir()
//   media_probe play <wav> <mid>   plays an effect and a tune for a moment
#include <QCoreApplication>

#include <cstdio>
#include <string>

#include "M_Function.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "appdir") {
        std::printf("%s\n", M_Function::AppDir().c_str());
        return 0;
    }
    if (command == "play" && argc == 4) {
        M_Function::PlayWave(argv[2], 1);
        M_Function::PlayMidi(argv[3]);
        M_Function::Wait(300);
        M_Function::BGM_Check_Timer();
        M_Function::PlayMidi("");
        M_Function::Shutdown();
        M_Function::Shutdown();
        return 0;
    }
    std::fprintf(stderr, "usage: media_probe appdir | play <wav> <mid>\n");
    return 2;
}
