// The .x reader: the hand-written cube fixture, the same model in every encoding, and files that
// are cut short or malformed, which must fail cleanly with no objects.

#include "engine/XFileReader.h"

#include "support/TempDir.h"
#include "support/XFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::XEncoding;
using testsupport::XFileWriter;

namespace {

// Returns the raw bytes for read(); readFile() opens a path by itself.
std::string fixture(const std::string& name) {
    return testsupport::readFile(std::string(DEDU_TEST_FIXTURES) + "/" + name);
}

// Follows a child to its object, whether it is nested or a reference. The target must not be null,
// so tests of unresolved references call target() themselves.
const XDataObject& child(const XDataObject& parent, std::size_t index) {
    return *parent.children().at(index).target();
}

// The known objects of fixtures/cube.x, through the writer.
std::string writeCube(XEncoding encoding, bool doubles = false, std::size_t blockSize = 32768) {
    // Every open() needs its close() before finish(), and the nesting of the calls is the nesting
    // of the objects. The contents have to match the hand-written fixture number for number,
    // because the encoding test compares the two trees.
    XFileWriter w(encoding, doubles, blockSize);
    w.open("Material", "Red");
    // Eleven numbers: four for the face colour, the power of 8, then three each for the specular
    // and emissive colours.
    w.floats({1, 0, 0, 1, 8, 0.5f, 0.5f, 0.5f, 0, 0, 0});
    w.open("TextureFilename");
    w.string("#skin#2.bmp");
    w.close();
    w.close();
    w.open("Frame", "Body");
    w.open("FrameTransformMatrix");
    // A 4 × 4 matrix row by row, with the movement in the last row. The 2.5 at index 13 is the
    // shift along y, and the fixture test looks for it there.
    w.floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2.5f, 0, 1});
    w.close();
    w.open("Frame", "Lid");
    w.close();
    w.open("Mesh", "Box");
    // The vertex count goes in as an integer and the 24 coordinates as floats. The reader keeps
    // the two kinds in separate lists, so their order within the file is lost between lists but
    // kept inside each.
    w.integers({8});
    w.floats({-0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f,
              -0.5f, -0.5f, 0.5f,  0.5f, -0.5f, 0.5f,  0.5f, 0.5f, 0.5f,  -0.5f, 0.5f, 0.5f});
    // The face count of 6, then for each face its corner count of 4 and four vertex numbers: 1 + 6
    // × 5 = 31 integers.
    w.integers({6, 4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4, 4, 2, 3, 7, 6, 4, 1, 2, 6, 5, 4, 3, 0, 4, 7});
    w.open("MeshMaterialList");
    // Two materials and six faces, then one material index for each face.
    w.integers({2, 6, 0, 0, 1, 1, 0, 1});
    // Children keep their order, so this reference is material 0 and the nested one after it is
    // material 1, as the face indices expect.
    w.reference("Red");
    w.open("Material");
    w.floats({0.2f, 0.4f, 0.6f, 0.5f, 2, 0, 0, 0, 0.1f, 0.1f, 0.1f});
    w.close();
    w.close();
    w.open("MeshNormals");
    w.integers({6});
    w.floats({0, 0, -1, 0, 0, 1, 0, -1, 0, 0, 1, 0, 1, 0, 0, -1, 0, 0});
    // Laid out like the mesh's faces. All four corners of a face use the same normal, which gives
    // the cube flat sides.
    w.integers({6, 4, 0, 0, 0, 0, 4, 1, 1, 1, 1, 4, 2, 2, 2, 2, 4, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5});
    w.close();
    w.open("MeshTextureCoords");
    // Eight vertices with two coordinates each, so 16 floats follow.
    w.integers({8});
    w.floats({0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1});
    w.close();
    w.close();
    w.close();
    w.open("AnimationSet", "Spin");
    w.open("Animation");
    // Names the frame to be moved. It stands in the file before this point, as a top-level object.
    w.reference("Body");
    w.open("AnimationKey");
    // Key type 2, two keys, then time 0 with three values. The second key adds time 10 and its own
    // count of 3, so the object ends up with the integers 2, 2, 0, 3, 10, 3 and six floats.
    w.integers({2, 2, 0, 3});
    w.floats({0, 0, 0});
    w.integers({10, 3});
    w.floats({1, 2, 3});
    w.close();
    w.close();
    w.close();
    return w.finish();
}

bool sameTrees(const XFileReader& a, const XFileReader& b) {
    // Comparing the counts first keeps the index below valid for both lists.
    if (a.objects().size() != b.objects().size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.objects().size(); ++i) {
        // Dereferenced so that the contents are compared; the pointers of two readers would
        // differ.
        if (!(*a.objects()[i] == *b.objects()[i])) {
            return false;
        }
    }
    return true;
}

TEST(XFileReader, ReadsTheCubeFixtureSkippingWhatIsNotOurs) {
    XFileReader reader;
    ASSERT_TRUE(reader.readFile(std::string(DEDU_TEST_FIXTURES) + "/cube.x")) << reader.error();
    ASSERT_EQ(reader.objects().size(), 3u); // the template declaration and Header are gone
    const XDataObject& red = *reader.objects()[0];
    EXPECT_EQ(red.type(), XTemplate::Material);
    EXPECT_EQ(red.name(), "Red");
    EXPECT_EQ(red.floats(), (std::vector<float> {1, 0, 0, 1, 8, 0.5f, 0.5f, 0.5f, 0, 0, 0}));
    EXPECT_EQ(child(red, 0).string(), "#skin#2.bmp");

    const XDataObject& body = *reader.objects()[1];
    ASSERT_EQ(body.children().size(), 3u);
    EXPECT_EQ(child(body, 0).floats().at(13), 2.5f);
    EXPECT_EQ(child(body, 1).name(), "Lid");
    const XDataObject& box = child(body, 2);
    EXPECT_EQ(box.type(), XTemplate::Mesh);
    EXPECT_EQ(box.floats().size(), 24u);
    // The vertex count and the face count, then five integers for each of the six faces: 32 in
    // all.
    EXPECT_EQ(box.integers().size(), 2u + 6 * 5);
    // VertexDuplicationIndices (with a '}' in a string inside it) is skipped.
    ASSERT_EQ(box.children().size(), 3u);
    const XDataObject& list = child(box, 0);
    EXPECT_EQ(list.integers(), (std::vector<std::uint32_t> {2, 6, 0, 0, 1, 1, 0, 1}));
    ASSERT_TRUE(list.children()[0].isReference());
    // The reference leads to the very object read at the top level, not to an equal copy. The
    // frame reference further down behaves the same way.
    EXPECT_EQ(list.children()[0].target(), &red);
    EXPECT_EQ(child(list, 1).floats().at(3), 0.5f);
    EXPECT_EQ(child(box, 1).type(), XTemplate::MeshNormals);
    // Just the count is here; the coordinates themselves are in the float list.
    EXPECT_EQ(child(box, 2).integers(), (std::vector<std::uint32_t> {8}));

    const XDataObject& animation = child(*reader.objects()[2], 0);
    ASSERT_EQ(animation.children().size(), 2u); // AnimationOptions is skipped
    EXPECT_EQ(animation.children()[0].reference, "Body");
    EXPECT_EQ(animation.children()[0].target(), &body);
    EXPECT_EQ(child(animation, 1).integers(), (std::vector<std::uint32_t> {2, 2, 0, 3, 10, 3}));
    EXPECT_EQ(child(animation, 1).floats(), (std::vector<float> {0, 0, 0, 1, 2, 3}));
}

TEST(XFileReader, EveryEncodingGivesTheSameTree) {
    XFileReader handWritten;
    // The hand-written file is the yardstick for all the generated ones, so the test stops if it
    // cannot be read.
    ASSERT_TRUE(handWritten.read(fixture("cube.x"))) << handWritten.error();
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"text", writeCube(XEncoding::Text)},
        {"binary", writeCube(XEncoding::Binary)},
        {"binary, 64-bit floats", writeCube(XEncoding::Binary, true)},
        {"text zip", writeCube(XEncoding::TextZip)},
        {"binary zip", writeCube(XEncoding::BinaryZip)},
        {"text zip in 100-byte blocks", writeCube(XEncoding::TextZip, false, 100)},
        {"binary zip in 64-byte blocks, doubles", writeCube(XEncoding::BinaryZip, true, 64)},
    };
    // The small block sizes spread the compressed data over many blocks, so that numbers and names
    // get split between two of them. The 64-bit variants hold values that are exact or round back
    // to the same float, so equality still holds.
    for (const auto& c : cases) {
        XFileReader reader;
        EXPECT_TRUE(reader.read(c.bytes)) << c.label << ": " << reader.error();
        EXPECT_TRUE(sameTrees(reader, handWritten)) << c.label;
    }
}

TEST(XFileReader, ReferencesResolveToTopLevelMaterialsAndFramesOnly) {
    XFileWriter w(XEncoding::Text);
    w.open("Mesh", "M");
    // A mesh with no vertices and no faces is accepted, which keeps the example short.
    w.integers({0, 0});
    w.open("MeshMaterialList");
    w.integers({1, 0});
    // This material is nested in a mesh's list, so its name cannot be reached from elsewhere.
    w.open("Material", "Inner");
    w.floats({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0});
    w.close();
    w.close();
    w.close();
    w.open("Frame", "Outer");
    // A frame inside another frame can still be found by name, unlike the nested material above.
    w.open("Frame", "Deep");
    w.close();
    w.close();
    w.open("AnimationSet");
    w.open("Animation");
    w.reference("Deep");
    w.close();
    w.open("Animation");
    w.reference("Inner");
    w.close();
    w.close();
    XFileReader reader;
    ASSERT_TRUE(reader.read(w.finish())) << reader.error();
    const XDataObject& set = *reader.objects()[2];
    EXPECT_EQ(child(set, 0).children()[0].target(), &child(*reader.objects()[1], 0));
    // A name that finds nothing does not fail the file. The reference stays in the tree with a
    // null target, which users of the tree have to check.
    EXPECT_EQ(child(set, 1).children()[0].target(), nullptr);
}

TEST(XFileReader, MalformedFilesFailWithoutObjects) {
    // Sixteen characters: the "xof " mark, the version 0302, the format and the float size in
    // bits. The first cases spoil one of these parts at a time.
    const std::string header = "xof 0302txt 0032";
    const std::string bin = "xof 0302bin 0032";
    // The large counts must be refused by comparing them with the data that is left. 4000000000
    // still fits in 32 bits, but three floats for each vertex would overflow a 32-bit product;
    // 99999999999 does not fit to begin with. The binary bytes are given with an explicit length
    // because they contain zeros, which would otherwise end the string.
    const struct {
        const char* label;
        std::string bytes;
        XFileResult result;
    } cases[] = {
        {"empty", "", XFileResult::BadFileType},
        {"short header", "xof 0302txt", XFileResult::BadFileType},
        {"not xof", "xyz 0302txt 0032Frame {}", XFileResult::BadFileType},
        {"version", "xof 0201txt 0032", XFileResult::BadFileVersion},
        {"float size", "xof 0302txt 0016", XFileResult::BadFloatSize},
        {"format", "xof 0302abc 0032", XFileResult::BadFileType},
        {"unclosed frame", header + "Frame A { Frame B { }", XFileResult::BadSyntax},
        {"vertex count beyond the data", header + "Mesh { 4000000000; 1;2;3; 0; }", XFileResult::BadSyntax},
        {"face size beyond the data", header + "Mesh { 1; 1;2;3;; 1; 4000000; 0; }", XFileResult::BadSyntax},
        {"key count beyond the data", header + "AnimationKey { 0; 99999999; }", XFileResult::BadSyntax},
        {"integer overflow", header + "MeshTextureCoords { 99999999999; }", XFileResult::BadSyntax},
        {"fraction for a count", header + "MeshTextureCoords { 1.5; 0; 0; }", XFileResult::BadSyntax},
        {"not a number", header + "Material { 1;1;1;x;0;0;0;0;0;0;0; }", XFileResult::BadSyntax},
        {"too much data", header + "FrameTransformMatrix { 1;0;0;0;0;1;0;0;0;0;1;0;0;0;0;1;7; }",
         XFileResult::BadSyntax},
        {"unterminated string", header + "TextureFilename { \"abc; }", XFileResult::BadSyntax},
        {"unterminated skipped object", header + "Header { 1; 0; 1;", XFileResult::BadSyntax},
        {"stray number at top level", header + "12;", XFileResult::BadSyntax},
        {"nesting too deep",
         header +
             [] {
                 std::string s;
                 // Opens two frames more than maxNesting and closes none. The depth has to be
                 // noticed before the end of the data, or the result would be BadSyntax instead of
                 // TooDeep.
                 for (int i = 0; i <= XFileReader::maxNesting + 1; ++i) {
                     s += "Frame {";
                 }
                 return s;
             }(),
         XFileResult::TooDeep},
        {"binary unknown token", bin + std::string("\x63\x00", 2), XFileResult::BadSyntax},
        {"binary list beyond the data",
         bin + std::string("\x01\x00\x04\x00\x00\x00Mesh\x0a\x00\x06\x00\xff\xff\x00\x00", 18),
         XFileResult::BadSyntax},
        {"compressed body without blocks' signature",
         std::string("xof 0302tzip0032") + std::string("\x20\x00\x00\x00\x10\x00\x04\x00XXab", 12),
         XFileResult::BadCompression},
        {"compressed block longer than the file",
         std::string("xof 0302bzip0032") + std::string("\x20\x00\x00\x00\x10\x00\xff\x00CKab", 12),
         XFileResult::BadCompression},
    };
    for (const auto& c : cases) {
        XFileReader reader;
        EXPECT_FALSE(reader.read(c.bytes)) << c.label;
        EXPECT_EQ(reader.result(), c.result) << c.label << ": " << reader.error();
        // Objects completed before the error must be dropped too, so a caller never sees part of a
        // model.
        EXPECT_TRUE(reader.objects().empty()) << c.label;
    }
}

TEST(XFileReader, ErrorsSayWhere) {
    XFileReader reader;
    EXPECT_FALSE(reader.read("xof 0302txt 0032\nFrame A {\n Mesh { 1; 1;2;\n}\n"));
    // The third vertex number is missing: the parser meets the '}' on line 4.
    EXPECT_NE(reader.error().find("line 4"), std::string::npos) << reader.error();
}

// Every prefix of a good file is either a good file of fewer objects or fails cleanly; the
// sanitizer build turns any overrun into a failure here.
TEST(XFileReader, EveryTruncationFailsCleanly) {
    for (const XEncoding encoding : {XEncoding::Text, XEncoding::Binary, XEncoding::BinaryZip}) {
        // Blocks of 200 bytes make the compressed file consist of several, so cuts fall inside
        // block headers, inside packed data and between blocks.
        const std::string whole = writeCube(encoding, false, 200);
        // Counted so that a reader which accepts almost anything cannot pass; the limit below
        // allows for the few cuts that fall between complete objects.
        int succeeded = 0;
        // Starts with no bytes at all and stops one short of the whole file.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            XFileReader reader;
            if (reader.read(std::string_view(whole).substr(0, length))) {
                ++succeeded;
                // True when the cut removed nothing but spaces and line feeds at the end. All
                // three objects are then still complete, which would otherwise look like a
                // failure.
                const bool onlySpaceCut = whole.find_first_not_of(" \n", length) == std::string::npos;
                EXPECT_TRUE(reader.objects().size() < 3u || onlySpaceCut) << length;
            } else {
                EXPECT_TRUE(reader.objects().empty());
            }
        }
        // Only cuts right after a whole top-level object (or the header) can succeed.
        EXPECT_LT(succeeded, 10) << static_cast<int>(encoding);
    }
}

TEST(XFileReader, MissingFileFails) {
    // The folder is new and empty, so the name is certain not to exist.
    testsupport::TempDir dir;
    XFileReader reader;
    EXPECT_FALSE(reader.readFile(dir.file("none.x")));
    // The result tells a missing file from a malformed one, which the false return value alone
    // does not.
    EXPECT_EQ(reader.result(), XFileResult::FileNotFound);
}

} // namespace
