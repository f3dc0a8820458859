#pragma once

// How a network recomputes its derived figures. Incremental skips each computation whose inputs
// are unchanged since it last ran; Full runs every computation in full, every time. Both give
// the same figures: Full is the plain reference the incremental one is tested against.
enum class TRecomputation { Incremental, Full };
