#include "app/MainApp.h"

int main(int argc, char **argv)
{
    CMainApp app(argc, argv);
    app.InitInstance();
    return 0;
}
