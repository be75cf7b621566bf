/*
 * Turns a numeric DirectX result into text and, on request, into an exception that carries both.
 * Four constant tables pair codes with texts; dxErrorText searches them one after another and
 * locatedDxError puts the found text between the source position and the caller's message. Some
 * codes stand in more than one table, so the order of the search decides which wording appears.
 * The tables are read only, and the lookup keeps no state between calls.
 */
#include "core/settings/DxErrorText.h"

#include <span>

namespace {

// One row of a table. The text points to a string literal, which lives as long as the program, so
// rows and the pointers taken from them need no owner.
struct CodeText {
    // Kept unsigned because the failure codes have the top bit set: a literal such as 0x80004005
    // does not fit a signed 32-bit integer without narrowing, which the braces of the tables would
    // reject.
    std::uint32_t code;
    // Never null in the tables, since find uses null for a code it does not hold. An empty text is
    // allowed and counts as found.
    const char* text;
};

// Facility 0x876 results of the DirectDraw and Direct3D headers.
constexpr std::uint32_t dd(std::uint32_t code) {
    // The low 16 bits of the base are zero, so the OR acts as an addition as long as the argument
    // is below 65536. For example dd(700) is 0x88760000 | 0x2BC = 0x887602BC, and dd(5) is
    // 0x88760005. The tables can thus list the decimal numbers and leave the common upper half to
    // this function.
    return 0x88760000u | code;
}

// Some names carry trailing spaces; they are part of the text.
constexpr CodeText direct3DNames[] = {
    {dd(700), "D3DERR_BADMAJORVERSION"},
    {dd(701), "D3DERR_BADMINORVERSION"},
    {dd(705), "D3DERR_INVALID_DEVICE"},
    {dd(706), "D3DERR_INITFAILED "},
    {dd(707), "D3DERR_DEVICEAGGREGATED "},
    {dd(710), "D3DERR_EXECUTE_CREATE_FAILED "},
    {dd(711), "D3DERR_EXECUTE_DESTROY_FAILED"},
    {dd(712), "D3DERR_EXECUTE_LOCK_FAILED"},
    {dd(713), "D3DERR_EXECUTE_UNLOCK_FAILED"},
    {dd(714), "D3DERR_EXECUTE_LOCKED"},
    {dd(715), "D3DERR_EXECUTE_NOT_LOCKED"},
    {dd(716), "D3DERR_EXECUTE_FAILED"},
    {dd(717), "D3DERR_EXECUTE_CLIPPED_FAILED "},
    {dd(720), "D3DERR_TEXTURE_NO_SUPPORT"},
    {dd(721), "D3DERR_TEXTURE_CREATE_FAILED"},
    {dd(722), "D3DERR_TEXTURE_DESTROY_FAILED"},
    {dd(725), "D3DERR_TEXTURE_LOAD_FAILED"},
    {dd(724), "D3DERR_TEXTURE_UNLOCK_FAILED"},
    {dd(726), "D3DERR_TEXTURE_SWAP_FAILED"},
    {dd(727), "D3DERR_TEXTURE_LOCKED"},
    {dd(728), "D3DERR_TEXTURE_NOT_LOCKED"},
    {dd(729), "D3DERR_TEXTURE_GETSURF_FAILED"},
    {dd(730), "D3DERR_MATRIX_CREATE_FAILED "},
    {dd(731), "D3DERR_MATRIX_DESTROY_FAILED "},
    {dd(732), "D3DERR_MATRIX_SETDATA_FAILED"},
    {dd(733), "D3DERR_MATRIX_GETDATA_FAILED "},
    {dd(734), "D3DERR_SETVIEWPORTDATA_FAILED"},
    {dd(735), "D3DERR_INVALIDCURRENTVIEWPORT"},
    {dd(737), "D3DERR_INVALIDVERTEXTYPE "},
    {dd(738), "D3DERR_TEXTURE_BADSIZE"},
    {dd(739), "D3DERR_INVALIDRAMPTEXTURE"},
    {dd(740), "D3DERR_MATERIAL_CREATE_FAILED "},
    {dd(741), "D3DERR_MATERIAL_DESTROY_FAILED "},
    {dd(742), "D3DERR_MATERIAL_SETDATA_FAILED "},
    {dd(743), "D3DERR_MATERIAL_GETDATA_FAILED "},
    {dd(744), "D3DERR_INVALIDPALETTE"},
    {dd(745), "D3DERR_ZBUFF_NEEDS_SYSTEMMEMORY"},
    {dd(747), "D3DERR_SURFACENOTINVIDMEM"},
    {dd(750), "D3DERR_LIGHT_SET_FAILED "},
    {dd(751), "D3DERR_LIGHTHASVIEWPORT "},
    {dd(752), "D3DERR_LIGHTNOTINTHISVIEWPORT"},
    {dd(760), "D3DERR_SCENE_IN_SCENE"},
    {dd(761), "D3DERR_SCENE_NOT_IN_SCENE"},
    {dd(762), "D3DERR_SCENE_BEGIN_FAILED"},
    {dd(763), "D3DERR_SCENE_END_FAILED"},
    {dd(770), "D3DERR_INBEGIN"},
    {dd(771), "D3DERR_NOTINBEGIN "},
    {dd(772), "D3DERR_NOVIEWPORTS "},
    {dd(773), "D3DERR_VIEWPORTDATANOTSET"},
    {dd(774), "D3DERR_VIEWPORTHASNODEVICE"},
    {dd(775), "D3DERR_NOCURRENTVIEWPORT "},
    {dd(2048), "D3DERR_INVALIDVERTEXFORMAT"},
    {dd(2050), "D3DERR_COLORKEYATTACHED  "},
    {dd(2060), "D3DERR_VERTEXBUFFEROPTIMIZED"},
    {dd(2061), "D3DERR_VBUF_CREATE_FAILED"},
    {dd(2062), "D3DERR_VERTEXBUFFERLOCKED"},
    {dd(2070), "D3DERR_ZBUFFER_NOTPRESENT"},
    {dd(2071), "D3DERR_STENCILBUFFER_NOTPRESENT"},
    {dd(2072), "D3DERR_WRONGTEXTUREFORMAT"},
    {dd(2073), "D3DERR_UNSUPPORTEDCOLOROPERATION"},
    {dd(2074), "D3DERR_UNSUPPORTEDCOLORARG"},
    {dd(2075), "D3DERR_UNSUPPORTEDALPHAOPERATION"},
    {dd(2076), "D3DERR_UNSUPPORTEDALPHAARG"},
    {dd(2077), "D3DERR_TOOMANYOPERATIONS"},
    {dd(2078), "D3DERR_CONFLICTINGTEXTUREFILTER "},
    {dd(2079), "D3DERR_UNSUPPORTEDFACTORVALUE"},
    {dd(2081), "D3DERR_CONFLICTINGRENDERSTATE "},
    {dd(2082), "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
    {dd(2083), "D3DERR_TOOMANYPRIMITIVES"},
    {dd(2084), "D3DERR_INVALIDMATRIX"},
    {dd(2086), "D3DERR_CONFLICTINGTEXTUREPALETTE  "},
    // D3DERR_INVALIDPRIMITIVETYPE has a row with no text.
    {dd(736), ""},
};

// Searched second. None of these codes has the upper half 0x8876, so no Direct3D row hides one of
// them. The rows beginning with 0x8878 belong to another facility and are written in full, because
// dd() can only build 0x8876 codes. General codes that DirectDraw and retained mode also list get
// their text here: 0x8007000E gives the sentence about the DirectSound subsystem, even when a
// graphics call returned it.
constexpr CodeText directSoundMessages[] = {
    {0x00000000u, "DD_OK"},
    {0x80004001u, "The function called is not supported at this time."},
    {0x80004002u, "The requested COM interface is not available."},
    {0x80004005u, "An undetermined error occurred inside the DirectSound subsystem."},
    {0x80040110u, "The object does not support aggregation."},
    {0x8007000Eu, "The DirectSound subsystem could not allocate sufficient memory to complete the caller's "
                  "request."},
    {0x80070057u, "An invalid parameter was passed to the returning function."},
    {0x8878000Au, "The request failed because resources, such as a priority level, were already in use by "
                  "another caller."},
    {0x8878001Eu, "The control (volume, pan, and so forth) requested by the caller is not available."},
    {0x88780032u, "This function is not valid for the current state of this object."},
    {0x88780046u, "The caller does not have the priority level required for the function to succeed."},
    {0x88780064u, "The specified wave format is not supported."},
    {0x88780078u, "No sound driver is available for use."},
    {0x88780082u, "The object is already initialized."},
    {0x88780096u, "The buffer memory has been lost and must be restored."},
    {0x887800A0u, "Another application has a higher priority level, preventing this call from succeeding"},
    {0x887800AAu, "The IDirectSound::Initialize method has not been called or has not been called "
                  "successfully before other methods were called."},
};

// Searched third, so five of the general codes at the top are already answered by the DirectSound
// table: 0, 0x80004001, 0x80004005, 0x8007000E and 0x80070057. 0x800401F0 is first found here and
// gives DDERR_NOTINITIALIZED. The dd() rows run from 5 to 699 and so stay clear of the Direct3D
// rows, which start at 700. They do hide the retained-mode rows for 130 and 255; a new row here
// would likewise hide a retained-mode row with the same code.
constexpr CodeText directDrawNames[] = {
    {0x00000000u, "DD_OK"},
    {0x80004001u, "DDERR_UNSUPPORTED"},
    {0x80004005u, "DDERR_GENERIC"},
    {0x800401F0u, "DDERR_NOTINITIALIZED"},
    {0x8007000Eu, "DDERR_OUTOFMEMORY"},
    {0x80070057u, "DDERR_INVALIDPARAMS"},
    {dd(5), "DDERR_ALREADYINITIALIZED"},
    {dd(10), "DDERR_CANNOTATTACHSURFACE"},
    {dd(20), "DDERR_CANNOTDETACHSURFACE"},
    {dd(40), "DDERR_CURRENTLYNOTAVAIL"},
    {dd(55), "DDERR_EXCEPTION"},
    {dd(90), "DDERR_HEIGHTALIGN"},
    {dd(95), "DDERR_INCOMPATIBLEPRIMARY"},
    {dd(100), "DDERR_INVALIDCAPS"},
    {dd(110), "DDERR_INVALIDCLIPLIST"},
    {dd(120), "DDERR_INVALIDMODE"},
    {dd(130), "DDERR_INVALIDOBJECT"},
    {dd(145), "DDERR_INVALIDPIXELFORMAT"},
    {dd(150), "DDERR_INVALIDRECT"},
    {dd(160), "DDERR_LOCKEDSURFACES"},
    {dd(170), "DDERR_NO3D"},
    {dd(180), "DDERR_NOALPHAHW"},
    {dd(205), "DDERR_NOCLIPLIST"},
    {dd(210), "DDERR_NOCOLORCONVHW"},
    {dd(212), "DDERR_NOCOOPERATIVELEVELSET"},
    {dd(215), "DDERR_NOCOLORKEY"},
    {dd(220), "DDERR_NOCOLORKEYHW"},
    {dd(222), "DDERR_NODIRECTDRAWSUPPORT"},
    {dd(225), "DDERR_NOEXCLUSIVEMODE"},
    {dd(230), "DDERR_NOFLIPHW"},
    {dd(240), "DDERR_NOGDI"},
    {dd(250), "DDERR_NOMIRRORHW"},
    {dd(255), "DDERR_NOTFOUND"},
    {dd(260), "DDERR_NOOVERLAYHW"},
    {dd(280), "DDERR_NORASTEROPHW"},
    {dd(290), "DDERR_NOROTATIONHW"},
    {dd(310), "DDERR_NOSTRETCHHW"},
    {dd(316), "DDERR_NOT4BITCOLOR"},
    {dd(317), "DDERR_NOT4BITCOLORINDEX"},
    {dd(320), "DDERR_NOT8BITCOLOR"},
    {dd(330), "DDERR_NOTEXTUREHW"},
    {dd(335), "DDERR_NOVSYNCHW"},
    {dd(340), "DDERR_NOZBUFFERHW"},
    {dd(350), "DDERR_NOZOVERLAYHW"},
    {dd(360), "DDERR_OUTOFCAPS"},
    {dd(380), "DDERR_OUTOFVIDEOMEMORY"},
    {dd(382), "DDERR_OVERLAYCANTCLIP"},
    {dd(384), "DDERR_OVERLAYCOLORKEYONLYONEACTIVE"},
    {dd(387), "DDERR_PALETTEBUSY"},
    {dd(400), "DDERR_COLORKEYNOTSET"},
    {dd(410), "DDERR_SURFACEALREADYATTACHED"},
    {dd(420), "DDERR_SURFACEALREADYDEPENDENT"},
    {dd(430), "DDERR_SURFACEBUSY"},
    {dd(435), "DDERR_CANTLOCKSURFACE"},
    {dd(440), "DDERR_SURFACEISOBSCURED"},
    {dd(450), "DDERR_SURFACELOST"},
    {dd(460), "DDERR_SURFACENOTATTACHED"},
    {dd(470), "DDERR_TOOBIGHEIGHT"},
    {dd(480), "DDERR_TOOBIGSIZE"},
    {dd(490), "DDERR_TOOBIGWIDTH"},
    {dd(510), "DDERR_UNSUPPORTEDFORMAT"},
    {dd(520), "DDERR_UNSUPPORTEDMASK"},
    {dd(537), "DDERR_VERTICALBLANKINPROGRESS"},
    {dd(540), "DDERR_WASSTILLDRAWING"},
    {dd(560), "DDERR_XALIGN"},
    {dd(561), "DDERR_INVALIDDIRECTDRAWGUID"},
    {dd(562), "DDERR_DIRECTDRAWALREADYCREATED"},
    {dd(563), "DDERR_NODIRECTDRAWHW"},
    {dd(564), "DDERR_PRIMARYSURFACEALREADYEXISTS"},
    {dd(565), "DDERR_NOEMULATION"},
    {dd(566), "DDERR_REGIONTOOSMALL"},
    {dd(567), "DDERR_CLIPPERISUSINGHWND"},
    {dd(568), "DDERR_NOCLIPPERATTACHED"},
    {dd(569), "DDERR_NOHWND"},
    {dd(570), "DDERR_HWNDSUBCLASSED"},
    {dd(571), "DDERR_HWNDALREADYSET"},
    {dd(572), "DDERR_NOPALETTEATTACHED"},
    {dd(573), "DDERR_NOPALETTEHW"},
    {dd(574), "DDERR_BLTFASTCANTCLIP"},
    {dd(575), "DDERR_NOBLTHW"},
    {dd(576), "DDERR_NODDROPSHW"},
    {dd(577), "DDERR_OVERLAYNOTVISIBLE"},
    {dd(578), "DDERR_NOOVERLAYDEST"},
    {dd(579), "DDERR_INVALIDPOSITION"},
    {dd(580), "DDERR_NOTAOVERLAYSURFACE"},
    {dd(581), "DDERR_EXCLUSIVEMODEALREADYSET"},
    {dd(582), "DDERR_NOTFLIPPABLE"},
    {dd(583), "DDERR_CANTDUPLICATE"},
    {dd(584), "DDERR_NOTLOCKED"},
    {dd(585), "DDERR_CANTCREATEDC"},
    {dd(586), "DDERR_NODC"},
    {dd(587), "DDERR_WRONGMODE"},
    {dd(588), "DDERR_IMPLICITLYCREATED"},
    {dd(589), "DDERR_NOTPALETTIZED"},
    {dd(590), "DDERR_UNSUPPORTEDMODE"},
    {dd(591), "DDERR_NOMIPMAPHW"},
    {dd(592), "DDERR_INVALIDSURFACETYPE"},
    {dd(600), "DDERR_NOOPTIMIZEHW"},
    {dd(601), "DDERR_NOTLOADED"},
    {dd(620), "DDERR_DCALREADYCREATED"},
    {dd(630), "DDERR_NONONLOCALVIDMEM"},
    {dd(640), "DDERR_CANTPAGELOCK"},
    {dd(660), "DDERR_CANTPAGEUNLOCK"},
    {dd(680), "DDERR_NOTPAGELOCKED"},
    {dd(690), "DDERR_MOREDAT"},
    {dd(695), "DDERR_VIDEONOTACTIVE"},
    {dd(699), "DDERR_DEVICEDOESNTOWNSURFACE"},
};

// Each text ends with a space. The rows whose codes an earlier table holds are never reached.
constexpr CodeText retainedModeMessages[] = {
    {0x00000000u, "No error. "},
    {0x800401F0u, "Object not initialized. "},
    {0x8007000Eu, "Out of memory. "},
    {0x80070057u, "Invalid parameter. "},
    {dd(130), "Received pointer that was an invalid object. "},
    {dd(255), "Requested item was not found. "},
    {dd(781), "Object expected in argument. "},
    {dd(782), "Bad argument type passed. "},
    {dd(783), "Out of memory. "},
    {dd(784), "Face already used in a mesh. "},
    {dd(785), "Object not found in specified place. "},
    {dd(786), "Unimplemented. "},
    {dd(787), "File cannot be opened. "},
    {dd(788), "Data file is corrupt or has incorrect format. "},
    {dd(789), "Device is not compatible with renderer. "},
    {dd(790), "Bad argument value passed. "},
    {dd(791), "Bad DLL major version. "},
    {dd(793), "Unable to carry out procedure. "},
    {dd(794), "Specified library not found. "},
    {dd(795), "Specified library is invalid. "},
    {dd(796), "Data required to supply the requested information has not finished loading. "},
    {dd(797), "Not enough data has been loaded to perform the requested operation. "},
    {dd(798), "An attempt was made to set a level of detail in a progressive mesh greater than the maximum "
              "available. "},
    {dd(799),
     "An attempt was made to set the minimum rendering detail of a progressive mesh smaller than the "
     "detail in the base mesh. "},
    {dd(800), "Data connection was lost during a load, clone, or duplicate. "},
    {dd(801), "Load aborted by user. "},
    {dd(804), "An attempt was made to access a bounding box when no bounding box was set on the frame. "},
    {dd(805), "The data in the .x file is corrupted. "},
    {dd(806), "Client has not been registered. "},
    {dd(807), "Specified texture was not created from a DirectDraw surface. "},
    {dd(808), "Specified key does not exist. "},
    {dd(810), "Element cannot be modified or deleted while in use. "},
    {dd(811), "A texture format could not be found that meets the specified criteria and that the underlying "
              "Immediate Mode device supports. "},
};

// Goes through one table from the top. The span carries the length, so tables of different sizes
// share this function and need no end marker. The rows need not be sorted, as the Direct3D table
// with 725 before 724 and 736 at its end shows; a binary search would first need them in order.
const char* find(std::span<const CodeText> table, std::uint32_t code) {
    for (const CodeText& row : table) {
        // The whole 32-bit code must match, upper half included: 0x88760082 is dd(130), an invalid
        // object, while 0x88780082 is the DirectSound row for an object already initialized.
        if (row.code == code) {
            return row.text;
        }
    }
    // Null means that this table lacks the code and the next one should be tried, which an empty
    // text would not say.
    return nullptr;
}

} // namespace

// The result is a new string that belongs to the caller. Success has a text too: code 0 gives
// "DD_OK" from the DirectSound table, so a text alone does not prove that a call failed.
std::string dxErrorText(std::uint32_t code) {
    // The order of this list is part of the result. With retained mode ahead of DirectDraw,
    // dd(255) would change from "DDERR_NOTFOUND" to "Requested item was not found. ". The spans
    // only refer to the tables, so no rows are copied.
    for (const std::span<const CodeText> table :
         {std::span<const CodeText>(direct3DNames), std::span<const CodeText>(directSoundMessages),
          std::span<const CodeText>(directDrawNames), std::span<const CodeText>(retainedModeMessages)}) {
        // Tests the pointer, not the text. For dd(736) find returns a pointer to an empty string,
        // which ends the search with an empty result instead of "default".
        if (const char* text = find(table, code)) {
            return text;
        }
    }
    // The unknown number does not appear in this text; with locatedDxError it can still be read
    // from the exception's code().
    return "default";
}

Exception locatedDxError(const std::string& source, int line, std::uint32_t result,
                         const std::string& message) {
    // Nothing is put between the two texts. Retained-mode texts bring their own trailing space,
    // but most names do not, so a message that should stand apart must start with its own
    // separator. The Exception constructor limits the joined text to maxMessage characters. The
    // cast keeps the bits and changes only the sign: 0x887601C2 is stored as -2005532222, so
    // compare code() with the signed value or cast it back.
    return Exception(locatedError(source, line, dxErrorText(result) + message),
                     static_cast<std::int32_t>(result));
}
