// The keypad dispatcher, the text-input dispatcher, and keyboard input from SDL
// events through the platform pump.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "GLTestContext.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/SdlPlatform.h"
#include "text_input_node/CCIMEDispatcher.h"

namespace {

using Log = std::vector<std::string>;

// The log is borrowed, not owned, so several loggers can share one and its entries show the order
// across them. onKey runs after the entry is pushed, which lets a test change the dispatcher in
// the middle of a dispatch.
class KeyLogger : public cc::CCKeypadDelegate {
public:
    KeyLogger(const char* name, Log* log) : m_name(name), m_log(log) {}
    void keyBackClicked() override { m_log->push_back(m_name + ".back"); if (onKey) onKey(); }
    void keyMenuClicked() override { m_log->push_back(m_name + ".menu"); if (onKey) onKey(); }
    // Empty by default, so both handlers test it before the call; calling an empty std::function
    // throws.
    std::function<void()> onKey;

private:
    std::string m_name;
    Log* m_log;
};

class KeypadTest : public ::testing::Test {
protected:
    void SetUp() override { dispatcher = new cc::CCKeypadDispatcher(); }
    // The release pairs with the new in SetUp. Popping the pool afterwards keeps autoreleased
    // objects from lasting into the next test.
    void TearDown() override {
        dispatcher->release();
        cc::CCPoolManager::sharedPoolManager()->pop();
    }
    cc::CCKeypadDispatcher* dispatcher = nullptr;
    Log log;
};

TEST_F(KeypadTest, TwiceAddedDelegateHasTwoHandlersAndOneRemovalTakesTheFirst) {
    KeyLogger a("A", &log), b("B", &log);
    dispatcher->addDelegate(&a);
    dispatcher->addDelegate(&b);
    dispatcher->addDelegate(&a);
    // A null delegate is ignored, so the list is still A, B, A with a count of 3.
    dispatcher->addDelegate(nullptr);
    EXPECT_EQ(dispatcher->getHandlers()->count(), 3u);

    // [A, B, A] becomes [B, A], which is the order logged below. Had the last A gone instead, the
    // log would read A.back, B.back.
    dispatcher->removeDelegate(&a);
    dispatcher->removeDelegate(nullptr);
    EXPECT_TRUE(dispatcher->dispatchKeypadMSG(cc::kTypeBackClicked));
    EXPECT_EQ(log, (Log{"B.back", "A.back"}));

    // With the second A and then B removed, no handler is left and the dispatch reports false.
    dispatcher->removeDelegate(&a);
    dispatcher->removeDelegate(&b);
    EXPECT_FALSE(dispatcher->dispatchKeypadMSG(cc::kTypeMenuClicked));
}

TEST_F(KeypadTest, ChangesDuringADispatchWaitUntilItEnds) {
    KeyLogger a("A", &log), b("B", &log), late("late", &log);
    dispatcher->addDelegate(&a);
    dispatcher->addDelegate(&b);
    // This runs while A is being called, before B has had its turn. It clears itself so that the
    // second dispatch does not repeat the changes, and does so last, because the assignment
    // destroys the closure being run together with its captures.
    a.onKey = [&] {
        dispatcher->removeDelegate(&b);
        dispatcher->addDelegate(&late);
        a.onKey = nullptr;
    };
    dispatcher->dispatchKeypadMSG(cc::kTypeMenuClicked);
    // B still gets the message it was removed during, and late, added in the same round, does not.
    EXPECT_EQ(log, (Log{"A.menu", "B.menu"}));

    log.clear();
    dispatcher->dispatchKeypadMSG(cc::kTypeMenuClicked);
    EXPECT_EQ(log, (Log{"A.menu", "late.menu"}));
}

// A text field: takes the keyboard when asked, keeps what is typed.
class TextField : public cc::CCIMEDelegate {
public:
    // The two flags fix the answers given to the dispatcher for the field's whole life. The log
    // pointer must stay valid as long as the field does.
    TextField(const char* name, Log* log, bool canAttach = true, bool canDetach = true)
        : m_name(name), m_log(log), m_canAttach(canAttach), m_canDetach(canDetach) {}

    std::string text;

protected:
    bool canAttachWithIME() override { return m_canAttach; }
    bool canDetachWithIME() override { return m_canDetach; }
    void didAttachWithIME() override { m_log->push_back(m_name + ".didAttach"); }
    void didDetachWithIME() override { m_log->push_back(m_name + ".didDetach"); }
    // len counts bytes, not characters, and exactly that many are taken, so t need not end at a
    // terminator.
    void insertText(const char* t, int len) override { text.append(t, static_cast<size_t>(len)); }
    void deleteBackward() override {
        // One UTF-8 character.
        while (!text.empty()) {
            const unsigned char last = static_cast<unsigned char>(text.back());
            text.pop_back();
            // UTF-8 continuation bytes look like 10xxxxxx, so popping goes on until some other
            // byte has gone. For C3 A9, A9 & C0 is 80 and the loop continues; C3 & C0 is C0 and it
            // stops, having removed both bytes.
            if ((last & 0xC0) != 0x80) break;
        }
    }
    void keyboardWillShow(cc::CCIMEKeyboardNotificationInfo&) override { m_log->push_back(m_name + ".willShow"); }
    void keyboardDidHide(cc::CCIMEKeyboardNotificationInfo&) override { m_log->push_back(m_name + ".didHide"); }

private:
    std::string m_name;
    Log* m_log;
    bool m_canAttach;
    bool m_canDetach;
};

// Defaults of the base delegate: it never takes the keyboard.
class PlainDelegate : public cc::CCIMEDelegate {};

// One dispatcher serves all these tests, so a delegate or owner left behind would be seen by the
// next one. Keeping the fields as locals avoids that, since their destruction takes them off it.
cc::CCIMEDispatcher* ime() {
    return cc::CCIMEDispatcher::sharedDispatcher();
}

TEST(TextInputDispatch, NotificationsReachTheNewestDelegateFirst) {
    Log log;
    // No field is registered by hand: constructing it is enough to receive notifications. B is
    // built second and is therefore called first.
    TextField a("A", &log), b("B", &log);
    cc::CCIMEKeyboardNotificationInfo info{};
    ime()->dispatchKeyboardWillShow(info);
    ime()->dispatchKeyboardDidHide(info);
    EXPECT_EQ(log, (Log{"B.willShow", "A.willShow", "B.didHide", "A.didHide"}));
}

TEST(TextInputDispatch, AttachNeedsBothSidesToAgree) {
    struct Case {
        const char* name;
        bool ownerCanDetach;
        bool newcomerCanAttach;
        bool switched;
        Log calls;
    };
    const Case cases[] = {
        {"both agree", true, true, true, {"owner.didDetach", "new.didAttach"}},
        {"owner holds on", false, true, false, {}},
        {"newcomer declines", true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        TextField owner("owner", &log, true, c.ownerCanDetach);
        TextField newcomer("new", &log, c.newcomerCanAttach, true);
        ASSERT_TRUE(owner.attachWithIME());
        // Drops the owner's own didAttach entry, so that what follows is the hand-over alone.
        log.clear();

        EXPECT_EQ(newcomer.attachWithIME(), c.switched);
        // On a switch the old owner hears of its loss before the new one hears of its gain. On a
        // refusal by either side, neither is called.
        EXPECT_EQ(log, c.calls);
        EXPECT_EQ(ime()->getKeyboardOwner(), c.switched ? static_cast<cc::CCIMEDelegate*>(&newcomer) : &owner);

        // Checks ownership by its effect: in "owner holds on" the x lands in owner and newcomer
        // stays empty.
        ime()->dispatchInsertText("x", 1);
        EXPECT_EQ((c.switched ? newcomer : owner).text, "x");
        EXPECT_EQ((c.switched ? owner : newcomer).text, "");
    }
    // The fields of the last round died with the loop body. The owner that refuses to detach in
    // the second case does not block the third one either, because destruction clears ownership
    // without its consent.
    EXPECT_EQ(ime()->getKeyboardOwner(), nullptr);
}

TEST(TextInputDispatch, DefaultsRefuseAndOnlyTheAgreeingOwnerDetaches) {
    Log log;
    PlainDelegate plain;
    EXPECT_FALSE(plain.attachWithIME());
    EXPECT_EQ(ime()->getKeyboardOwner(), nullptr);

    TextField stubborn("S", &log, true, false), other("O", &log);
    // other would agree to detach, but agreement counts for nothing without ownership.
    EXPECT_FALSE(other.detachWithIME());  // not the owner
    ASSERT_TRUE(stubborn.attachWithIME());
    EXPECT_FALSE(stubborn.detachWithIME());
    EXPECT_EQ(ime()->getKeyboardOwner(), &stubborn);
}

TEST(TextInputDispatch, DestroyedOwnerLeavesNoOwnerAndTextIsDropped) {
    Log log;
    TextField survivor("S", &log);
    {
        // The inner scope ends the owner's life while survivor stays registered, so the checks
        // below can tell "no owner" from "no delegates".
        TextField owner("O", &log);
        ASSERT_TRUE(owner.attachWithIME());
        ime()->dispatchInsertText("ab", 2);
        // A zero length with real text and a null pointer with a positive length are both dropped.
        // The field thus holds "ab", and one delete leaves "a".
        ime()->dispatchInsertText("ignored", 0);
        ime()->dispatchInsertText(nullptr, 3);
        ime()->dispatchDeleteBackward();
        EXPECT_EQ(owner.text, "a");
    }
    EXPECT_EQ(ime()->getKeyboardOwner(), nullptr);
    // Text without an owner is not passed on to another registered delegate.
    ime()->dispatchInsertText("lost", 4);
    ime()->dispatchDeleteBackward();
    EXPECT_EQ(survivor.text, "");
    cc::CCIMEKeyboardNotificationInfo info{};
    log.clear();
    // The destroyed field has also left the notification list; otherwise this would call into a
    // dead object.
    ime()->dispatchKeyboardWillShow(info);
    EXPECT_EQ(log, (Log{"S.willShow"}));
}

// ---- keyboard from SDL events ----

class RecordingApp : public cc::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return false; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    // The pump takes no application argument, so constructing an instance is what makes it receive
    // these hooks.
    void OnKeyDown(unsigned int key) override { log.push_back("down " + std::to_string(key)); }
    void OnKeyUp(unsigned int key) override { log.push_back("up " + std::to_string(key)); }
    void OnMouseWheel(unsigned int delta) override { log.push_back("wheel " + std::to_string(delta)); }
    Log log;
};

class SdlKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here skips the test body but not TearDown, which is why TearDown
        // tests view for null.
        view = GLTestContext::view();
        ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
        // SDL's event queue is shared by the whole process; events left from making the window or
        // from an earlier test would otherwise be pumped into this one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // Closes the keyboard even when a test stopped halfway, so that the next one starts with
        // text input off.
        if (view) view->setIMEKeyboardState(false);
    }

    static void pushText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds its text in a small fixed array, and SDL_strlcpy cuts longer text and
        // terminates it. Pushing copies the event, so a local one will do.
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
        SDL_PushEvent(&e);
    }
    static void pushComposition(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        SDL_strlcpy(e.edit.text, text, sizeof(e.edit.text));
        SDL_PushEvent(&e);
    }
    static void pushKey(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }

    cc::CCEGLView* view = nullptr;
    Log log;
};

TEST_F(SdlKeyboardTest, TypedTextReachesTheFieldOnlyWhileTheKeyboardIsOpen) {
    TextField field("F", &log);
    ASSERT_TRUE(field.attachWithIME());

    // Owning the keyboard in the dispatcher is not enough: until the view opens it, typed text is
    // dropped.
    pushText("closed");
    cc::sdl::PumpEvents();
    EXPECT_EQ(field.text, "");

    view->setIMEKeyboardState(true);
    EXPECT_TRUE(view->getIMEKeyboardState());
    EXPECT_TRUE(SDL_IsTextInputActive());
    // One pump handles the whole sequence in order: the two Backspaces, the repeat included, take
    // "o" and "l", Return adds a newline, then "!" follows. "héllo" so becomes "hél", newline,
    // "!".
    pushText("h\xC3\xA9llo");  // "héllo"
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE, true);
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    pushText("!");
    cc::sdl::PumpEvents();
    EXPECT_EQ(field.text, "h\xC3\xA9l\n!");

    view->setIMEKeyboardState(false);
    EXPECT_FALSE(SDL_IsTextInputActive());
    pushText("late");
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    cc::sdl::PumpEvents();
    EXPECT_EQ(field.text, "h\xC3\xA9l\n!");
}

TEST_F(SdlKeyboardTest, CompositionCountsOnlyWhenCommittedOrClosed) {
    TextField field("F", &log);
    ASSERT_TRUE(field.attachWithIME());
    view->setIMEKeyboardState(true);

    pushComposition("ni");
    cc::sdl::PumpEvents();
    // Composed text is held by the platform as marked text and stays out of the field until it is
    // committed.
    EXPECT_STREQ(cc::sdl::GetMarkedText(), "ni");
    EXPECT_EQ(field.text, "");

    // The committed text replaces the composition.
    pushText("\xE4\xBD\xA0");  // "你"
    cc::sdl::PumpEvents();
    EXPECT_EQ(field.text, "\xE4\xBD\xA0");
    EXPECT_STREQ(cc::sdl::GetMarkedText(), "");

    // A long composition (the extended event, whose text the pump frees) is kept
    // up to the buffer, cut between characters.
    std::string longText;
    for (int i = 0; i < 150; ++i) longText += "\xC3\xA9";  // "é" x 150, 300 bytes
    SDL_Event ext{};
    ext.type = SDL_TEXTEDITING_EXT;
    // The receiver frees this text with SDL's allocator, so it must be allocated by SDL too.
    ext.editExt.text = SDL_strdup(longText.c_str());
    SDL_PushEvent(&ext);
    cc::sdl::PumpEvents();
    // 254 bytes are 127 whole two-byte characters. A 255th byte would be the first half of the
    // next "é".
    EXPECT_EQ(std::string(cc::sdl::GetMarkedText()), longText.substr(0, 254));

    // Closing the keyboard mid-composition commits what was composed.
    pushComposition("hao");
    cc::sdl::PumpEvents();
    // "hao" has replaced the long composition as marked text, so it alone is appended to the
    // committed character.
    view->setIMEKeyboardState(false);
    EXPECT_EQ(field.text, "\xE4\xBD\xA0hao");
}

TEST_F(SdlKeyboardTest, KeysAndWheelReachTheApplicationHooks) {
    RecordingApp app;
    struct Case {
        SDL_Keycode key;
        unsigned int vk;
    };
    // Letters give the code of the capital: SDLK_a is 97 but arrives as 65. Digits keep their
    // character code, so 7 gives 55.
    const Case cases[] = {
        {SDLK_F1, 112}, {SDLK_F11, 122}, {SDLK_DELETE, 46}, {SDLK_ESCAPE, 27}, {SDLK_RETURN, 13},
        {SDLK_UP, 38},  {SDLK_DOWN, 40}, {SDLK_a, 65},      {SDLK_7, 55},
    };
    Log expected;
    for (const Case& c : cases) {
        pushKey(SDL_KEYDOWN, c.key);
        pushKey(SDL_KEYDOWN, c.key, true);  // auto-repeat is not a new press
        pushKey(SDL_KEYUP, c.key);
        expected.push_back("down " + std::to_string(c.vk));
        expected.push_back("up " + std::to_string(c.vk));
    }
    pushKey(SDL_KEYDOWN, SDLK_VOLUMEUP);  // no virtual-key code: not delivered

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // One wheel step counts as 120, so 1 gives 120 and -2 gives -240.
    wheel.wheel.y = 1;
    SDL_PushEvent(&wheel);
    wheel.wheel.y = -2;
    SDL_PushEvent(&wheel);
    expected.push_back("wheel 120");
    // The hook takes an unsigned value, so -240 arrives wrapped, as 4294967056 with 32 bits.
    expected.push_back("wheel " + std::to_string(static_cast<unsigned int>(-240)));

    cc::sdl::PumpEvents();
    EXPECT_EQ(app.log, expected);
}

TEST_F(SdlKeyboardTest, EscapeAndBackspaceAreTheBackKeyUnlessTakenByDebugKeysOrTyping) {
    RecordingApp app;
    KeyLogger device("device", &log);
    cc::CCKeypadDispatcher* keypad = cc::CCDirector::sharedDirector()->getKeypadDispatcher();
    // The director's dispatcher outlives this test while device is a local, hence the removal at
    // the end.
    keypad->addDelegate(&device);
    struct Case {
        const char* what;
        bool escapeIsBack;
        bool typing;
        SDL_Keycode key;
        bool back;
    };
    const Case cases[] = {
        {"Escape", true, false, SDLK_ESCAPE, true},
        {"Backspace", true, false, SDLK_BACKSPACE, true},
        {"Escape under the debug keys", false, false, SDLK_ESCAPE, false},
        {"Backspace under the debug keys", false, false, SDLK_BACKSPACE, true},
        {"Backspace while typing", true, true, SDLK_BACKSPACE, false},
        {"Escape while typing", true, true, SDLK_ESCAPE, true},
        {"a letter while typing", true, true, SDLK_w, false},
        {"another key", true, false, SDLK_a, false},
    };
    for (const Case& c : cases) {
        // Turning this off takes Escape away from the back key and leaves Backspace alone, as the
        // third and fourth cases show.
        cc::sdl::SetEscapeIsBackKey(c.escapeIsBack);
        view->setIMEKeyboardState(c.typing);
        log.clear();
        app.log.clear();
        pushKey(SDL_KEYDOWN, c.key);
        pushKey(SDL_KEYDOWN, c.key, true);  // a held key is one press
        pushKey(SDL_KEYUP, c.key);
        cc::sdl::PumpEvents();
        EXPECT_EQ(log, c.back ? Log{"device.back"} : Log{}) << c.what;
        // The key reaches the application's key hooks; while typing only
        // Escape's press does (the other keys type), and every release.
        const bool pressReaches = !c.typing || c.key == SDLK_ESCAPE;
        // Two entries are a press and a release, one is the release alone. Backspace while typing
        // gives one entry and no back; Escape while typing gives two and a back.
        EXPECT_EQ(app.log.size(), pressReaches ? 2u : 1u) << c.what;
    }
    // Both settings outlast the test, so they are put back for whatever runs next.
    view->setIMEKeyboardState(false);
    cc::sdl::SetEscapeIsBackKey(true);
    keypad->removeDelegate(&device);
}

}  // namespace
