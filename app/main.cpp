// Entry point of the program.
#include "app/TQuiloProgram.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return TQuiloProgram::Run();
}
