#pragma once
// The demo characters' 3D models: a friendly creature built from spheres, capsules, tubes and
// cones after a few design choices, written as a text .x file with a short keyframe animation.

#include "tools/content/Canvas.h"

#include <string>

// What a creature looks like; read from the designs file (one section per type folder).
struct CreatureDesign {
    std::string name;           // the root frame's name
    std::string shape {"blob"}; // blob: head and body in one; stacked: a head on a body
    double width {1.0};
    double height {1.0};
    Rgb body {0xF0C040};
    Rgb belly {0xFFF0C0};
    Rgb accent {0xE07030};
    std::string ears {"none"};     // none, round, cone, long, cat, leaf
    std::string tail {"none"};     // none, ball, curl
    std::string extra {"none"};    // none, antennae, horn, wings, shell, fins, cap, crest
    std::string pattern {"plain"}; // plain, spots, stripes, stars, dots
    std::string animation {"hop"}; // hop, wave, spin, wiggle
    std::string texture;           // file name of the body texture ("" = untextured body)
};

// The .x text of the creature.
std::string creatureModelText(const CreatureDesign& design);

// The body texture: the body colour with the design's pattern.
Canvas creatureTexture(const CreatureDesign& design, int width, int height);

// A flat front portrait of the creature on the background colour, size × size pixels; hard
// edges when the picture is to keep an exact background (icons with a colour key).
Canvas creaturePortrait(const CreatureDesign& design, int size, Rgb background, bool hard);

// The look of a type the user does not own: a grey, smiling blob with a question mark feel.
CreatureDesign missingDesign();
