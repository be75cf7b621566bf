#pragma once
// A text .x model of one box, for the graphic tests: its corners are the given extremes.

#include "core/math/Vec3d.h"

#include <sstream>
#include <string>

namespace graphictest {

inline std::string boxModel(const Vec3d& low, const Vec3d& high) {
    std::ostringstream x;
    x << "xof 0303txt 0032\nFrame Box {\nMesh BoxMesh {\n 8;\n";
    for (int i = 0; i < 8; ++i) {
        x << ' ' << ((i & 1) ? high.x : low.x) << ';' << ((i & 2) ? high.y : low.y) << ';'
          << ((i & 4) ? high.z : low.z) << (i == 7 ? ";;\n" : ";,\n");
    }
    // The six sides as twelve triangles.
    x << " 12;\n 3;0,2,1;, 3;1,2,3;, 3;4,5,6;, 3;5,7,6;, 3;0,1,4;, 3;1,5,4;,\n"
         " 3;2,6,3;, 3;3,6,7;, 3;0,4,2;, 3;2,4,6;, 3;1,3,5;, 3;3,7,5;;\n"
         // One material: only faces with a material are drawn and give walls.
         " MeshMaterialList { 1; 12; 0,0,0,0,0,0,0,0,0,0,0,0;;\n"
         "  Material { 0.8;0.6;0.4;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n }\n}\n}\n";
    return x.str();
}

} // namespace graphictest
