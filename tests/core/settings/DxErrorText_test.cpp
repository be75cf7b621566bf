#include "core/settings/DxErrorText.h"

#include <gtest/gtest.h>

TEST(DxErrorText, TablesInOrder) {
    const struct {
        std::uint32_t code;
        const char* text;
    } cases[] = {
        {0x887601C2u, "DDERR_SURFACELOST"},
        {0x887602C3u, "D3DERR_DEVICEAGGREGATED "}, // the trailing space belongs to the name
        {0x88760802u, "D3DERR_COLORKEYATTACHED  "},
        {0x887602BCu, "D3DERR_BADMAJORVERSION"},
        {0x88760826u, "D3DERR_CONFLICTINGTEXTUREPALETTE  "},
        {0x887602E0u, ""}, // held by the Direct3D table, with no text
        // Codes DirectSound shares with DirectDraw take the DirectSound sentence.
        {0x00000000u, "DD_OK"},
        {0x80004001u, "The function called is not supported at this time."},
        {0x80004005u, "An undetermined error occurred inside the DirectSound subsystem."},
        {0x8007000Eu,
         "The DirectSound subsystem could not allocate sufficient memory to complete the caller's request."},
        {0x80070057u, "An invalid parameter was passed to the returning function."},
        {0x88780096u, "The buffer memory has been lost and must be restored."},
        {0x800401F0u, "DDERR_NOTINITIALIZED"},
        {0x88760082u, "DDERR_INVALIDOBJECT"},
        {0x887602B2u, "DDERR_MOREDAT"},
        {0x887602BBu, "DDERR_DEVICEDOESNTOWNSURFACE"},
        {0x88760313u, "File cannot be opened. "},
        {0x8876030Fu, "Out of memory. "},
        {0x12345678u, "default"},
        {0x88760318u, "default"}, // a retained-mode code the table leaves out
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dxErrorText(c.code), c.text) << std::hex << c.code;
    }
}
