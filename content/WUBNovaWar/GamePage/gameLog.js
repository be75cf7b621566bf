// The game log: after a game the hub fills it with the player's status and a row for each Dedu
// won or lost and for each note. It hands the rows over last first, so each one goes on top and
// the log reads in the order of the game. Texts may hold line breaks.

function setPlayerStatusRow(s) {
  document.getElementById("playerStatus").textContent = s;
}

function newRow(className) {
  var row = document.getElementById("logRows").insertRow(0);
  row.className = className;
  return row;
}

// (name, status, picture, colour), or (status, name, picture) for a row that mixes Hebrew and
// Latin letters; picture is relative to the page, colour the row's background.
function setNewTableRow(name, status, picture, colour) {
  if (arguments.length < 4) {
    var first = name;
    name = status;
    status = first;
    colour = "";
  }
  var row = newRow("dedu");
  if (/^#[0-9A-Fa-f]{6}$/.test(colour)) {
    row.style.backgroundColor = colour;
  }
  var pictureCell = row.insertCell(-1);
  pictureCell.className = "picture";
  if (picture) {
    var img = document.createElement("img");
    img.alt = "";
    pictureCell.appendChild(img);
    showPicture(img, picture);
  }
  var nameCell = row.insertCell(-1);
  nameCell.className = "name";
  nameCell.textContent = name;
  row.insertCell(-1).textContent = status;
}

function setNewLogDisplayRow(text) {
  var cell = newRow("note").insertCell(-1);
  cell.colSpan = 3;
  cell.textContent = text;
}

window.addEventListener("DOMContentLoaded", function () {
  document.getElementById("storeButton").addEventListener("click", function () {
    document.getElementById("hiddenStoreButton").click();
  });
});
