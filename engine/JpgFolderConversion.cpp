/*
 * Lists the folder's JPEG files first, then decodes each one and saves it as a BMP beside it. The
 * result tells only whether such files were found: a picture that fails to load or to save does
 * not change it.
 */
#include "engine/JpgFolderConversion.h"

#include "engine/Dib.h"
#include "engine/Picture.h"

#include "core/settings/Log.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

bool convertJpgFolderToBmp(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(platform::fs::resolvePath(path)).parent_path();
    std::error_code error;
    std::vector<fs::path> pictures;
    // A folder that cannot be opened gives an empty range through the error code, so the answer is
    // false.
    for (const auto& entry : fs::directory_iterator(folder.empty() ? fs::path(".") : folder, error)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file(error) && platform::fs::equalsIgnoringCase(extension, ".jpg")) {
            pictures.push_back(entry.path());
        }
    }
    // Directory order is unspecified. Sorting fixes which of two files with the same stem is
    // written last to their common BMP.
    std::sort(pictures.begin(), pictures.end());
    for (const fs::path& picturePath : pictures) {
        Picture picture;
        if (!picture.load(picturePath.string())) {
            continue;
        }
        const Dib dib = bitmapToDib(*picture.bitmap());
        const std::string bmpPath =
            (picturePath.parent_path() / (picturePath.stem().string() + ".BMP")).string();
        if (saveDibFile(&dib, bmpPath) != 0) {
            // The answer stays "JPEG files were found", which the skin loading goes by.
            logError("convertJpgFolderToBmp: cannot write " + bmpPath);
        }
    }
    return !pictures.empty();
}
