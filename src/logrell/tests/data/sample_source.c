/* A small source file in the shapes the log tools meet. */
#include <stdio.h>

struct point { int x; int y; };

static int add(int a, int b) {
    return a + b;
}

int scale(int v) // doubles v {
{
    if (v > 0) {
        return v * 2;
    }
    return 0;
}

void skipped(void) /* no insertion here */ {
    puts("{}");
}

int main(void)
{
    printf("%d\n", scale(add(1, 2)));
    return 0;
}
