// kvdata: the data tool.
#include <cstdio>

int main()
{
    std::fputs("usage: kvdata COMMAND ...\n", stderr);
    return 2;
}
