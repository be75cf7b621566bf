// Pictures that the hub names by a file path, for the arena's pages in the installation folder.

// An absolute path ("/home/...", "C:/...") becomes a file URL; a relative one stays relative to the
// page. Each name is encoded, so blanks, "#" and "%" in folder names survive.
function pictureUrl(path) {
  var parts = path.replace(/\\/g, "/").split("/");
  var drive = /^[A-Za-z]:$/.test(parts[0]) ? parts.shift() + "/" : "";
  var encoded = parts.map(encodeURIComponent).join("/");
  if (drive) {
    return "file:///" + drive + encoded;
  }
  return encoded.charAt(0) === "/" ? "file://" + encoded : encoded;
}

// Shows the picture at path in the img element; a picture that cannot be shown leaves the
// element empty rather than showing a broken picture.
function showPicture(img, path) {
  img.onload = function () {
    img.classList.remove("missing");
  };
  img.onerror = function () {
    img.classList.add("missing");
  };
  img.classList.remove("missing");
  img.src = pictureUrl(path);
}
