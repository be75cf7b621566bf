/*
 * Serves the page that offers a friend for a swap and the page that answers such an offer, each as
 * markup plus a script. postingPage chooses between them by InReplyTo. Every page defines
 * setReplyWub and addWubToList for the hub to call: the first stores the current pick in a script
 * variable and redraws it, the second acts on it. Both swap pages then run their own updateLinks,
 * which rewrites the link to the next page. The user's choice travels in that link's query, so a
 * pick that does not reach updateLinks is lost when the link is followed.
 */
#include "tools/siteserver/PostingPages.h"

#include "tools/siteserver/MarketDeals.h"
#include "tools/siteserver/MarketPage.h"
#include "tools/siteserver/SitePage.h"
#include "tools/siteserver/SitePath.h"

#include <cstdlib>

namespace siteserver {

namespace {

// For text that goes straight into markup. Text handed to pickBox or noSwapPage comes from
// inLanguage unescaped, because those escape it themselves and a second pass would show entities
// to the user.
std::string say(bool hebrew, std::string_view english, std::string_view hebrewText) {
    return htmlEscape(inLanguage(hebrew, english, hebrewText));
}

// The pick the hub last handed over, and how the page shows it. The picture arrives as a path on
// the user's machine, which an http page cannot load: the site's copy of that file is shown.
constexpr const char* pickScript =
    "function pictureName(path) {\n"
    "  var parts = String(path).split(/[\\\\\\/]/);\n"
    "  return parts[parts.length - 1];\n"
    "}\n"
    "function setReplyWub(postId, typeOrPicture, typeName, picture) {\n"
    "  pick.id = String(postId);\n"
    "  if (arguments.length >= 4) {\n"
    "    pick.typeId = String(typeOrPicture);\n"
    "    pick.name = String(typeName);\n"
    "    pick.picture = pictureName(picture);\n"
    "  } else {\n"
    "    pick.typeId = '';\n"
    "    pick.picture = pictureName(typeOrPicture);\n"
    "    pick.name = pick.picture.replace(/^pic/i, '').replace(/\\.gif$/i, '');\n"
    "  }\n"
    "  showPick();\n"
    "  updateLinks();\n"
    "}\n"
    "function showPick() {\n"
    "  var image = document.getElementById('pickPicture');\n"
    "  var bubble = document.getElementById('pickBubble');\n"
    "  if (pick.picture) {\n"
    "    image.src = 'typePics/' + encodeURIComponent(pick.picture);\n"
    "  }\n"
    "  image.className = pick.picture ? 'big' : 'big hidden';\n"
    "  bubble.className = pick.picture ? 'bubble big hidden' : 'bubble big';\n"
    "  document.getElementById('pickName').textContent = pick.name;\n"
    "}\n"
    "function pageReady() {\n"
    "  updateLinks();\n"
    "}\n";

// Bubble and picture are both written with exactly one hidden, so showPick can switch between them
// by class name alone. The ids must match those the script looks up. name is escaped here, but
// below is inserted as it stands and must be finished markup.
std::string pickBox(std::string_view picture, std::string_view name, std::string_view below) {
    const bool known = !picture.empty();
    return "<div><span id=\"pickBubble\" class=\"bubble big" + std::string(known ? " hidden" : "") +
           "\"></span><img id=\"pickPicture\" class=\"big" + std::string(known ? "" : " hidden") +
           "\" src=\"" + (known ? "typePics/" + queryEscape(picture) : std::string()) +
           "\" alt=\"\"><b id=\"pickName\">" + htmlEscape(name) + "</b>" + std::string(below) + "</div>";
}

// Declares the global that pickScript and both updateLinks functions share, so it has to be part
// of the same script. Called with four arguments, setReplyWub takes type and name as given. With
// fewer it clears typeId and derives the name from the picture: "C:\pics\picCat.gif" is cut to
// "picCat.gif" and gives the name "Cat".
std::string pickVariable(const std::string& id, const std::string& typeId, const std::string& name,
                         const std::string& picture) {
    return "var pick = {id: " + scriptString(id) + ", typeId: " + scriptString(typeId) +
           ", name: " + scriptString(name) + ", picture: " + scriptString(picture) + "};\n";
}

std::string backLink(bool hebrew, const MarketAccount& account) {
    return accountLink(marketPageName(hebrew, "market.asp"), account,
                       inLanguage(hebrew, "Back to the market", "חזרה לשוק"), "");
}

SiteResponse newOfferPage(const SiteRequest& request, SiteContext& context, const MarketAccount& account) {
    const bool hebrew = request.hebrew;
    const std::string id = request.query.value("n_id");
    const SiteUser* user = context.state.accounts.find(account.userId);
    // Stands in for an account that is not found, so typeOf still gets a valid reference; it has
    // to live until that call returns.
    const SiteUser nobody;
    const std::string typeId =
        MarketDeals(context).typeOf(user != nullptr ? *user : nobody, id, request.query.value("typeId"), {});
    const std::string picture = typePictureName(context.library, typeId);
    const std::string name =
        typeNameOf(context.library, typeId, inLanguage(hebrew, "Your friend", "החבר שלך"));
    // The link starts as "#" and leads nowhere until updateLinks has filled it in. The box is
    // drawn from the request's friend, so the page is complete before the first pick arrives.
    const std::string body =
        "<h1>" + say(hebrew, "Offer a friend for a swap", "הצעת חבר להחלפה") + "</h1>\n<div class=\"pick\">" +
        pickBox(picture, name, {}) + "</div>\n<p class=\"hint\">" +
        say(hebrew, "Pick another Dedu in your tree to offer that one instead.",
            "אפשר לבחור דדו אחר בעץ ולהציע אותו במקום.") +
        "</p>\n<div class=\"choices\"><a class=\"button pink\" id=\"postLink\" href=\"#\">" +
        say(hebrew, "Post it!", "לפרסם!") + "</a>" + backLink(hebrew, account) + "</div>";
    // This page offers one friend, so addWubToList has nothing to collect and only refreshes the
    // link. With pick id 12, picture picCat.gif and typeId 3 the query starts
    // "?offer=12&pic=picCat.gif&typeId=3&", followed by what marketAccount() returns. pickScript
    // calls updateLinks without defining it, so each page that uses pickScript must add its own.
    const std::string script =
        pickVariable(id, typeId, name, picture) + pickScript +
        "function addWubToList() {\n"
        "  updateLinks();\n"
        "}\n"
        "function updateLinks() {\n"
        "  document.getElementById('postLink').href = " +
        scriptString(marketPageName(hebrew, "postDone.asp")) +
        " + '?offer=' + encodeURIComponent(pick.id) + '&pic=' + encodeURIComponent(pick.picture) +\n"
        "    '&typeId=' + encodeURIComponent(pick.typeId) + '&' + marketAccount();\n"
        "}\n";
    return SiteResponse::page(exchangePage({"Offer a friend", body, hebrew, account, script}));
}

// A posting page that cannot take a swap: it still answers the hub's calls.
SiteResponse noSwapPage(bool hebrew, const MarketAccount& account, std::string_view title,
                        std::string_view text) {
    // Title and text are escaped here, so callers pass them plain.
    const std::string body = "<h1>" + htmlEscape(title) + "</h1>\n<p>" + htmlEscape(text) +
                             "</p>\n<div class=\"choices\">" + backLink(hebrew, account) + "</div>";
    // The empty functions let the hub's calls do nothing; without them each call would raise a
    // script error.
    return SiteResponse::page(exchangePage({std::string(title), body, hebrew, account,
                                            "function setReplyWub() {}\nfunction addWubToList() {}\n"}));
}

SiteResponse replyPage(const SiteRequest& request, SiteContext& context, const MarketAccount& account,
                       long long offerId) {
    const bool hebrew = request.hebrew;
    // Zero stands for an InReplyTo that is not a number. It skips the lookup and gets the same
    // answer as an offer that is gone.
    MarketOffer* offer = offerId > 0 ? context.state.market.findOffer(offerId) : nullptr;
    if (offer == nullptr) {
        return noSwapPage(hebrew, account, inLanguage(hebrew, "This swap is over", "ההחלפה הזאת נגמרה"),
                          inLanguage(hebrew,
                                     "Somebody was quicker. Have a look at the other friends on the market!",
                                     "מישהו הקדים. כדאי להציץ בחברים האחרים בשוק!"));
    }
    // User ids are compared without regard to ASCII case, so "Anna" cannot answer an offer stored
    // under "anna". The null check has to come first, as the owner is read through the offer.
    if (lowerAscii(offer->ownerId) == lowerAscii(account.userId)) {
        return noSwapPage(hebrew, account, inLanguage(hebrew, "That is your own offer", "זאת ההצעה שלך"),
                          inLanguage(hebrew, "Wait for other children to propose a swap for it.",
                                     "חכו שילדים אחרים יציעו לה החלפה."));
    }
    // Kept unescaped, since both places below that print it escape it themselves.
    const std::string offered =
        typeNameOf(context.library, offer->typeId, inLanguage(hebrew, "this friend", "החבר הזה"));
    // The left box shows the offered friend and stays fixed; the right one starts with the bubble
    // and follows the picks. The send link is hidden until the list holds something, so an empty
    // swap cannot be sent by clicking it.
    const std::string body =
        "<h1>" + say(hebrew, "Swap for ", "החלפה תמורת ") + htmlEscape(offered) +
        "</h1>\n<div class=\"pick\"><div>" + typePicture(context.library, offer->typeId, "big") + "<b>" +
        htmlEscape(offered) + "</b><br>" + say(hebrew, "from ", "מאת ") + htmlEscape(offer->ownerId) +
        "</div><b>&#8644;</b>" +
        pickBox({}, inLanguage(hebrew, "Pick a Dedu", "בחרו דדו"),
                "<br><a class=\"button small\" href=\"javascript:addWubToList()\">" +
                    say(hebrew, "Add", "להוסיף") + "</a>") +
        "</div>\n<div class=\"list\" id=\"swapList\">" +
        say(hebrew, "Pick Dedus in your tree and double-click them to add them.",
            "בחרו דדו בעץ ולחצו עליו פעמיים כדי להוסיף.") +
        "</div>\n<div class=\"choices\"><a class=\"button pink hidden\" id=\"sendLink\" href=\"#\">" +
        say(hebrew, "Send my swap", "לשלוח את ההחלפה") + "</a>" + backLink(hebrew, account) + "</div>";
    // The pick starts empty, and addWubToList ignores it until setReplyWub has set an id. It also
    // ignores an id already in the list, so adding the same friend twice has no effect. The list
    // draws ten entries and counts the rest, 13 giving ten and " +3", but the link carries all 13.
    // Friends 5 and 9 of types 3 and 4 give ids "5+9+" and types "3+4+". Both lists keep the same
    // order, and an empty type still adds its "+", so positions match. A "+" inside a value is
    // encoded and cannot pass for a separator.
    const std::string script = pickVariable({}, {}, {}, {}) + pickScript +
                               "var swap = [];\nvar offerId = " + scriptString(std::to_string(offer->id)) +
                               ";\n"
                               "function addWubToList() {\n"
                               "  if (!pick.id) {\n"
                               "    return;\n"
                               "  }\n"
                               "  for (var i = 0; i < swap.length; ++i) {\n"
                               "    if (swap[i].id === pick.id) {\n"
                               "      return;\n"
                               "    }\n"
                               "  }\n"
                               "  swap.push({id: pick.id, typeId: pick.typeId, picture: pick.picture});\n"
                               "  showSwap();\n"
                               "  updateLinks();\n"
                               "}\n"
                               "function showSwap() {\n"
                               "  var list = document.getElementById('swapList');\n"
                               "  list.textContent = '';\n"
                               "  for (var i = 0; i < swap.length && i < 10; ++i) {\n"
                               "    var item = document.createElement(swap[i].picture ? 'img' : 'span');\n"
                               "    item.className = swap[i].picture ? 'tiny' : 'bubble tiny';\n"
                               "    if (swap[i].picture) {\n"
                               "      item.src = 'typePics/' + encodeURIComponent(swap[i].picture);\n"
                               "    }\n"
                               "    list.appendChild(item);\n"
                               "  }\n"
                               "  if (swap.length > 10) {\n"
                               "    list.appendChild(document.createTextNode(' +' + (swap.length - 10)));\n"
                               "  }\n"
                               "}\n"
                               "function updateLinks() {\n"
                               "  var send = document.getElementById('sendLink');\n"
                               "  if (swap.length === 0) {\n"
                               "    send.className = 'button pink hidden';\n"
                               "    send.href = '#';\n"
                               "    return;\n"
                               "  }\n"
                               "  var ids = '', types = '';\n"
                               "  for (var i = 0; i < swap.length; ++i) {\n"
                               "    ids += encodeURIComponent(swap[i].id) + '+';\n"
                               "    types += encodeURIComponent(swap[i].typeId) + '+';\n"
                               "  }\n"
                               "  send.className = 'button pink';\n"
                               "  send.href = " +
                               scriptString(marketPageName(hebrew, "replyDone.asp")) +
                               " + '?offer=' + encodeURIComponent(offerId) + '&ids=' + ids + '&types=' + "
                               "types + '&' + marketAccount();\n"
                               "}\n";
    return SiteResponse::page(exchangePage({"Swap", body, hebrew, account, script}));
}

} // namespace

// No InReplyTo, or "0", means a new offer; anything else is taken as the number of an existing
// one.
SiteResponse postingPage(const SiteRequest& request, SiteContext& context) {
    const MarketAccount account = MarketAccount::of(request.query);
    const std::string inReplyTo = request.query.value("InReplyTo");
    if (inReplyTo.empty() || inReplyTo == "0") {
        return newOfferPage(request, context, account);
    }
    char* end = nullptr;
    const long long offerId = std::strtoll(inReplyTo.c_str(), &end, 10);
    // The whole text must be a number: "12" opens offer 12, while "12x" stops at the "x" and
    // becomes 0, which replyPage answers as a swap that is over.
    return replyPage(request, context, account, *end == '\0' ? offerId : 0);
}

} // namespace siteserver
