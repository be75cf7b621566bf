/*
 * Builds the script that reports page events to the program, by filling placeholders in a fixed
 * template. In the page, events, F1 and clicks on bound elements become flat objects of strings,
 * sent as JSON text through the message handler. The first run in a document sets up the listeners
 * and a shared state object; later runs change only the element list and the mainApp object.
 */
#include "platform/web/InjectedScript.h"

#include "platform/web/FlatJson.h"

namespace platform::web {

namespace {

// Installs its listeners once per document (the state object marks that) and takes the options
// every time it runs. Clicks are caught on the window in the capture phase, so that a page that
// stops the event still reports it, and bound elements are looked up at the click, so that
// elements made after the script ran count too. Only main-frame documents take part.
constexpr std::string_view scriptText = R"js((function () {
  if (window !== window.top) { return; }
  var handlers = window.webkit && window.webkit.messageHandlers;
  var handler = handlers && handlers[@HANDLER@];
  if (!handler) { return; }
  var state = window.__deduPage;
  if (!state) {
    var stringify = JSON.stringify;
    var encoder = new TextEncoder();
    state = { elements: [], unloaded: false, mainApp: null,
              post: function (message) { handler.postMessage(stringify(message)); } };
    Object.defineProperty(window, '__deduPage', { value: state });
    var sendEvent = function (id) { state.post({ kind: 'event', event: String(id) }); };
    @EVENTS@.forEach(function (pair) {
      window.addEventListener(pair[0], function () {
        if (pair[1] === @UNLOAD@) {
          if (state.unloaded) { return; }
          state.unloaded = true;
        }
        sendEvent(pair[1]);
      }, true);
    });
    window.addEventListener('keydown', function (e) {
      if (e.key === 'F1') { sendEvent(@HELP@); }
    }, true);
    var hiddenInputs = function () {
      var message = {}, used = 0;
      var inputs = document.querySelectorAll('input[type=hidden]');
      for (var i = 0; i < inputs.length; ++i) {
        var key = inputs[i].id || inputs[i].name;
        if (!key) { continue; }
        var value = String(inputs[i].value);
        var size = encoder.encode(key).length + encoder.encode(value).length;
        if (used + size > @CAP@) { break; }
        used += size;
        message['input:' + key] = value;
      }
      return message;
    };
    var find = function (name) {
      return document.getElementById(name) || document.getElementsByName(name)[0] || null;
    };
    window.addEventListener('click', function (e) {
      state.elements.forEach(function (name) {
        var element = find(name);
        if (element && e.target instanceof Node && element.contains(e.target)) {
          var message = hiddenInputs();
          message.kind = 'click';
          message.element = name;
          state.post(message);
        }
      });
    }, true);
  }
  state.elements = @ELEMENTS@;
  if (@EXPOSE@) {
    state.mainApp = { SetMessage: function (s) {
      state.post({ kind: 'mainApp', method: 'SetMessage', argument: String(s) });
    } };
    window.mainApp = state.mainApp;
  } else if (state.mainApp) {
    if (window.mainApp === state.mainApp) { delete window.mainApp; }
    state.mainApp = null;
  }
})();)js";

// The search goes on behind the inserted value, so a value containing its own placeholder is not
// expanded again and cannot loop forever.
void replace(std::string& text, std::string_view placeholder, const std::string& value) {
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

// The script sees events as plain numbers, and sendEvent turns them into strings, since messages
// carry only string values.
std::string number(WindowEvent event) {
    return std::to_string(static_cast<long>(event));
}

} // namespace

std::string injectedScript(const PageScriptOptions& options) {
    std::string events = "[";
    for (const auto& entry : domWindowEvents) {
        // A size above 1 means something already follows the opening bracket, so a comma is due.
        // The result is a list of pairs, each a quoted DOM name and an event number.
        events += (events.size() > 1 ? "," : "") + std::string("[") + jsonString(std::string(entry.domName)) +
                  "," + number(entry.event) + "]";
    }
    events += "]";
    std::string elements = "[";
    for (const auto& element : options.elements) {
        // Quoting each name keeps quotes or backslashes in it from ending the script string. Names
        // a and b give ["a","b"], and no names give [], which unbinds all elements.
        elements += (elements.size() > 1 ? "," : "") + jsonString(element);
    }
    elements += "]";

    std::string script(scriptText);
    replace(script, "@HANDLER@", jsonString(std::string(messageHandlerName)));
    // Used only when the state object is first made, like the unload, help and cap values; running
    // a script with other values in the same document does not change them.
    replace(script, "@EVENTS@", events);
    // DOM events that map to this number share one flag, so the document reports its unload once.
    replace(script, "@UNLOAD@", number(WindowEvent::unload));
    replace(script, "@HELP@", number(WindowEvent::help));
    // Limits the UTF-8 bytes of keys and values sent with a click, without the "input:" prefix.
    // Collection stops at the first input that would not fit: with a cap of 10 and 6 used, one of
    // 5 bytes ends it, and smaller ones after it are left out too.
    replace(script, "@CAP@", std::to_string(maxHiddenInputsBytes));
    // Goes in as a bare script literal. On false, a later run removes window.mainApp only if it is
    // still the object this script made.
    replace(script, "@EXPOSE@", options.exposeMainApp ? "true" : "false");
    // Last: the only text that is not ours.
    replace(script, "@ELEMENTS@", elements);
    return script;
}

} // namespace platform::web
