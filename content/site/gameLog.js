// The game log page: the hub fills it in after the page has loaded, first the player's status,
// then one row per call, newest first. Arguments arrive as the hub has them: texts may hold line
// breaks, pictures are "<DIRNAME>/Pic<DIRNAME>.gif" (the site answers them below this page).

// Line breaks as the page shows them, whether the text holds them or their "\n" spelling.
function logText(text) {
    return String(text === undefined || text === null ? '' : text)
        .replace(/\\n/g, '\n')
        .replace(/\r\n?/g, '\n');
}

// The last two parts of a picture path, relative to this page: a local path the hub passes
// ("C:\...\Kiwi\PicKiwi.gif", "/home/.../Kiwi/PicKiwi.gif") becomes the site's "Kiwi/PicKiwi.gif".
function logPicture(picture) {
    var parts = String(picture || '').replace(/\\/g, '/').split('/').filter(function (part) {
        return part !== '' && part !== '.' && part !== '..';
    });
    return parts.slice(-2).join('/');
}

// The text as one line element each, every line in the direction of its own first letter: an
// English name on a Hebrew page, or the other way round, keeps its punctuation where it belongs.
function setLines(element, text) {
    element.textContent = '';
    logText(text).split('\n').forEach(function (line) {
        var lineElement = document.createElement('div');
        lineElement.dir = 'auto';
        lineElement.textContent = line === '' ? '\u00A0' : line;
        element.appendChild(lineElement);
    });
}

function logBubble() {
    var bubble = document.createElement('span');
    bubble.className = 'pic bubble';
    return bubble;
}

function addLogRow(row) {
    document.getElementById('emptyNote').hidden = true;
    document.getElementById('logRows').appendChild(row);
}

function setPlayerStatusRow(s) {
    var status = document.getElementById('playerStatus');
    setLines(status, s);
    status.hidden = logText(s) === '';
}

// A row of a won or lost character: (name, status, picture, colour), or, for a row that mixes
// Hebrew and Latin letters, (status, name, picture) with no colour.
function setNewTableRow(first, second, picture, colour) {
    var full = arguments.length >= 4;
    var name = full ? first : second;
    var status = full ? second : first;
    var tint = full ? String(colour) : '';

    var row = document.createElement('div');
    row.className = 'row';
    if (/^#FFAAAA$/i.test(tint)) {
        row.className += ' lost';
    } else if (/^#FFFFFF$/i.test(tint)) {
        row.className += ' won';
    }
    if (/^#[0-9A-Fa-f]{3}([0-9A-Fa-f]{3})?$/.test(tint)) {
        row.style.backgroundColor = tint;
    }

    var source = logPicture(picture);
    if (source) {
        var image = document.createElement('img');
        image.className = 'pic';
        image.alt = '';
        image.onerror = function () {
            if (image.parentNode) {
                image.parentNode.replaceChild(logBubble(), image);
            }
        };
        image.src = source;
        row.appendChild(image);
    } else {
        row.appendChild(logBubble());
    }

    var text = document.createElement('div');
    text.className = 'text';
    var nameLine = document.createElement('div');
    nameLine.className = 'name';
    nameLine.dir = 'auto';
    nameLine.textContent = logText(name).replace(/\n/g, ' ');
    var statusLine = document.createElement('div');
    statusLine.className = 'what';
    setLines(statusLine, status);
    text.appendChild(nameLine);
    text.appendChild(statusLine);
    row.appendChild(text);
    addLogRow(row);
}

// A row of text only: what happened besides characters changing hands.
function setNewLogDisplayRow(text) {
    var row = document.createElement('div');
    row.className = 'row note';
    setLines(row, text);
    addLogRow(row);
}

// The hub opens the store when its hidden button is clicked, at the path in "storeLink".
function openStore() {
    document.getElementById('hiddenStoreButton').click();
}

document.addEventListener('DOMContentLoaded', function () {
    // Won characters are on their way when the site says so.
    document.getElementById('downloadNote').hidden = !/[?&]download=yes(&|$)/i.test(window.location.search);
});
