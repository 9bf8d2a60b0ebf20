// The game's calls into the page it runs in (src/platform/web/web_page.hpp). The page (page.js)
// hands its object to the module as Module.harrowmarkPage before the game starts; without it
// (the same engine under Node) every call answers as a page with nothing in it would.
mergeInto(LibraryManager.library, {
  $harrowmarkPage: function () {
    return Module['harrowmarkPage'] || null;
  },

  harrowmark_page_present__deps: ['$harrowmarkPage'],
  harrowmark_page_present: function () {
    return typeof document !== 'undefined' && harrowmarkPage() ? 1 : 0;
  },

  harrowmark_page_stepped__deps: ['$harrowmarkPage'],
  harrowmark_page_stepped: function () {
    var page = harrowmarkPage();
    return page && page.stepped ? 1 : 0;
  },

  harrowmark_page_save_profile__deps: ['$harrowmarkPage'],
  harrowmark_page_save_profile: function () {
    var page = harrowmarkPage();
    return page && page.storage.saveIfChanged() ? 1 : 0;
  },

  harrowmark_page_saving__deps: ['$harrowmarkPage'],
  harrowmark_page_saving: function () {
    var page = harrowmarkPage();
    return page && page.storage.saving ? 1 : 0;
  },

  harrowmark_page_frame_drawn__deps: ['$harrowmarkPage'],
  harrowmark_page_frame_drawn: function (frame) {
    var page = harrowmarkPage();
    if (page) page.frameDrawn(frame);
  },

  harrowmark_page_quit__deps: ['$harrowmarkPage'],
  harrowmark_page_quit: function () {
    var page = harrowmarkPage();
    if (page) page.quit();
  },

  harrowmark_page_safe_area__deps: ['$harrowmarkPage'],
  harrowmark_page_safe_area: function (left, top, right, bottom) {
    var page = harrowmarkPage();
    var area = page ? page.safeArea() : { left: 0, top: 0, right: 0, bottom: 0 };
    HEAP32[left >> 2] = area.left;
    HEAP32[top >> 2] = area.top;
    HEAP32[right >> 2] = area.right;
    HEAP32[bottom >> 2] = area.bottom;
  },

  harrowmark_page_can_share__deps: ['$harrowmarkPage'],
  harrowmark_page_can_share: function () {
    var page = harrowmarkPage();
    return page && page.services.canShare() ? 1 : 0;
  },

  harrowmark_page_share__deps: ['$harrowmarkPage'],
  harrowmark_page_share: function (subject, text) {
    var page = harrowmarkPage();
    return page ? page.services.share(UTF8ToString(subject), UTF8ToString(text)) : 0;
  },

  harrowmark_page_share_result__deps: ['$harrowmarkPage'],
  harrowmark_page_share_result: function (request) {
    var page = harrowmarkPage();
    return page ? page.services.shareResult(request) : 2;
  },

  harrowmark_page_copy__deps: ['$harrowmarkPage'],
  harrowmark_page_copy: function (text) {
    var page = harrowmarkPage();
    return page && page.services.copy(UTF8ToString(text)) ? 1 : 0;
  },

  harrowmark_page_notify__deps: ['$harrowmarkPage'],
  harrowmark_page_notify: function (title, text) {
    var page = harrowmarkPage();
    return page && page.services.notify(UTF8ToString(title), UTF8ToString(text)) ? 1 : 0;
  },

  harrowmark_page_ask_notifications__deps: ['$harrowmarkPage'],
  harrowmark_page_ask_notifications: function () {
    var page = harrowmarkPage();
    if (page) page.services.askForNotifications();
  },
});
