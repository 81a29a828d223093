// Dozodor: the main window, the event loop; the data modules come with the
// login.
#include "prgDozodor.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    qel::QelApplication app(argc, argv);
    qel::TprgDozodor window;
    window.FormCreate(std::vector<std::string>(argv + 1, argv + argc));
    window.show();
    return app.exec();
}
