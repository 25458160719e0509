// Animator controller files. A file that does not read must fail with std::runtime_error naming
// the file; any other exception or a sanitizer report is a finding.
#include <cstdint>
#include <stdexcept>
#include "engine/anim/AnimatorController.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto controller = engine::AnimatorController::FromJson(fuzz::Text(data, size), "fuzz.json");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
