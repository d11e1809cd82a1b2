#include "engine/base/Log.h"

int main() {
    eng::log("varno: nothing to run yet");
    return 0;
}
