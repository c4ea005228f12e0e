// The pace of a run: how its per-file sequence decides that a pause is over.
#pragma once

namespace pagelift {

// Viewers: each pause ends once what it waits for is seen, at the latest
// where the fixed pause would. Fixed: every pause is waited out whole.
enum class RunPace { Viewers, Fixed };

}  // namespace pagelift
