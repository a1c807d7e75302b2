// トレヴァンタ！ in a web page — entry point. The page starts the program once
// it holds the one-game lock; from here on the game runs as on the desktop.
#include "WebGame.h"

int main()
{
    web::Main();
}
