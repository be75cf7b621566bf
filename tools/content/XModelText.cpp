/*
 * Builds the .x text by joining strings: xModelText opens the root frame with an identity matrix
 * and appends one meshText block for each part that has triangles. meshText writes positions,
 * faces, a material and normals in that order, taking the counted lists from vectorList and
 * faceList, and num formats the parts' coordinates and colours.
 */
#include "tools/content/XModelText.h"

#include <cmath>
#include <cstdio>

namespace {

// Fixed decimals keep the files byte-identical from run to run.
std::string num(double v) {
    char text[32];
    // A tiny negative such as -0.00003 would print as "-0.0000", so anything that rounds to zero
    // is replaced by plain zero first.
    std::snprintf(text, sizeof text, "%.4f", std::abs(v) < 0.00005 ? 0.0 : v);
    return text;
}

std::string colourText(Rgb c, double scale) {
    return num(redOf(c) / 255.0 * scale) + ";" + num(greenOf(c) / 255.0 * scale) + ";" +
           num(blueOf(c) / 255.0 * scale);
}

std::string vectorList(const std::vector<Point3>& points) {
    std::string out = "  " + std::to_string(points.size()) + ";\n";
    // Each vector ends in its own semicolon; a comma then separates it from the next, and a second
    // semicolon closes the list.
    for (std::size_t i = 0; i < points.size(); ++i) {
        out += "  " + num(points[i].x) + ";" + num(points[i].y) + ";" + num(points[i].z) + ";" +
               (i + 1 < points.size() ? ",\n" : ";\n");
    }
    return out;
}

std::string faceList(const ModelPart& part) {
    const auto& tris = part.triangles();
    std::string out = "  " + std::to_string(tris.size()) + ";\n";
    for (std::size_t i = 0; i < tris.size(); ++i) {
        out += "  3;" + std::to_string(tris[i][0]) + "," + std::to_string(tris[i][1]) + "," +
               std::to_string(tris[i][2]) + ";" + (i + 1 < tris.size() ? ",\n" : ";\n");
    }
    return out;
}

std::string meshText(const ModelPart& part) {
    std::string out = " Mesh " + part.name() + " {\n" + vectorList(part.positions()) + faceList(part);
    // One material serves the whole mesh, so every face gets index 0; three faces give "0,0,0;;".
    const std::size_t faces = part.triangles().size();
    out += "  MeshMaterialList {\n   1;\n   " + std::to_string(faces) + ";\n   ";
    for (std::size_t i = 0; i < faces; ++i) {
        out += i + 1 < faces ? "0," : "0;;\n";
    }
    out += "   Material {\n    " + colourText(part.colour(), 1.0) + ";1.0000;;\n    " +
           num(part.shine() > 0 ? 24.0 : 0.0) + ";\n    " + num(part.shine()) + ";" + num(part.shine()) +
           ";" + num(part.shine()) + ";;\n    " + colourText(part.colour(), part.glow()) + ";;\n   }\n  }\n";
    // The normals reuse the position indices, so normals() must run parallel to positions().
    out += "  MeshNormals {\n" + vectorList(part.normals()) + faceList(part) + "  }\n";
    return out + " }\n";
}

} // namespace

std::string xModelText(const std::string& rootName, const std::vector<ModelPart>& parts) {
    std::string out = "xof 0302txt 0032\n\nFrame " + rootName +
                      " {\n FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,"
                      "0.0,0.0,0.0,1.0;; }\n";
    for (const ModelPart& part : parts) {
        // With no faces, the loop in meshText would never write the "0;;" that ends the material
        // indices.
        if (!part.triangles().empty()) {
            out += meshText(part);
        }
    }
    return out + "}\n";
}
