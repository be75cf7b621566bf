// The arena lobby: five slots for the Dedu a child takes into the arena, the sums of their
// values and the level browser. The hub calls the functions below with single-quoted strings;
// the page reports back through the clicks of its hidden buttons.

var slotCount = 5;
// The slot the next picked Dedu shows in; slotCount once all are taken.
var currentSlot = 0;

function slotAt(index) {
  return document.getElementById("slot" + (index + 1));
}

function markCurrentSlot() {
  for (var i = 0; i < slotCount; ++i) {
    slotAt(i).classList.toggle("current", i === currentSlot);
  }
}

// The Dedu shown in the current slot has joined the team: it stays, and the next slot is current.
function changeImageNumber() {
  if (currentSlot >= slotCount) {
    return;
  }
  slotAt(currentSlot).classList.add("taken");
  ++currentSlot;
  markCurrentSlot();
}

// The picked Dedu's picture, in the current slot until the next one is picked or it joins.
function setNewWubImage(path) {
  if (currentSlot < slotCount) {
    showPicture(slotAt(currentSlot).querySelector("img"), path);
  }
}

function setText(id, text) {
  document.getElementById(id).textContent = text;
}

function setWubShieldValue(n) {
  setText("shieldValue", n);
}

function setWubTimeValue(n) {
  setText("timeValue", n);
}

function setWubWeaponValue(x) {
  setText("weaponValue", x);
}

// Level browsing: "lvlUp" and "lvlDown" are the arrows; a greyed arrow does nothing.
function enableBtn(id) {
  document.getElementById(id).classList.remove("off");
}

function disableBtn(id) {
  document.getElementById(id).classList.add("off");
}

// The arrow's picture, told apart by its name: forward for "lvlUp", back for "lvlDown".
function swapBtnImg(path) {
  var name = path.replace(/\\/g, "/").split("/").pop().toLowerCase();
  var id = name.indexOf("forward") >= 0 ? "lvlUp" : name.indexOf("back") >= 0 ? "lvlDown" : "";
  if (id) {
    showPicture(document.getElementById(id), path);
  }
}

function setLevelStartImage(path) {
  showPicture(document.getElementById("levelPicture"), path);
}

function setLevelNumberDisplayRow(n) {
  setText("levelNumber", n);
}

function setLevelLogDisplayRow(name) {
  setText("levelName", name);
}

function arrowClicked(id, hiddenButton) {
  if (!document.getElementById(id).classList.contains("off")) {
    document.getElementById(hiddenButton).click();
  }
}

window.addEventListener("DOMContentLoaded", function () {
  markCurrentSlot();
  document.getElementById("lvlUp").addEventListener("click", function () {
    arrowClicked("lvlUp", "hiddenLevelUpButton");
  });
  document.getElementById("lvlDown").addEventListener("click", function () {
    arrowClicked("lvlDown", "hiddenLevelDownButton");
  });
  document.getElementById("storeButton").addEventListener("click", function () {
    document.getElementById("hiddenStoreButton").click();
  });
});
