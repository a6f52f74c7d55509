// Each bundle's view as an AAX host shows it on Linux: made on the host's
// user-interface thread, attached to a window of the host's own (X11) and
// detached again. Neither product has an editor yet.

#include "ZuAaxBundleFixture.h"
#include "ZuXlib.h"

#include <X11/Xlib.h>

namespace
{
/** The host's window: a plain X11 window of its own. */
class HostWindow
{
public:
    HostWindow()
    {
        // Before any Xlib call: the bundle's JUCE talks to the display from its own threads too.
        zu::test::prepareXlibForThreads();
        m_display = XOpenDisplay (nullptr);
        if (m_display == nullptr)
            return;
        m_window = XCreateSimpleWindow (m_display, DefaultRootWindow (m_display), 0, 0, 640, 480, 0, 0, 0);
        XMapWindow (m_display, m_window);
        XSync (m_display, False);
    }

    ~HostWindow()
    {
        if (m_display == nullptr)
            return;
        XDestroyWindow (m_display, m_window);
        XCloseDisplay (m_display);
    }

    bool open() const noexcept { return m_display != nullptr; }
    void* handle() const noexcept { return reinterpret_cast<void*> (m_window); }

    /** How many windows the plug-in placed in this one. */
    unsigned children()
    {
        XSync (m_display, False);
        Window root = 0, parent = 0, *list = nullptr;
        unsigned count = 0;
        if (XQueryTree (m_display, m_window, &root, &parent, &list, &count) == 0)
            return 0;
        if (list != nullptr)
            XFree (list);
        return count;
    }

private:
    Display* m_display = nullptr;
    Window m_window = 0;
};

class ZuAaxBundleViewTest : public ZuAaxBundleFixture
{
};
} // namespace

TEST_P (ZuAaxBundleViewTest, ViewAttachesToTheHostsWindowAndDetaches)
{
    HostWindow window;
    ASSERT_TRUE (window.open()) << "no display";

    ASSERT_EQ (registerWith (host()), AAX_SUCCESS);

    auto* parameters = query<AAX_IACFEffectParameters_V4> (create (0), zu::aax::uid::effectParametersV4);
    ASSERT_NE (parameters, nullptr);
    ASSERT_EQ (parameters->Initialize (host().unknown()), AAX_SUCCESS);
    host().hold (parameters);

    auto* gui = query<AAX_IACFEffectGUI> (create (1), zu::aax::uid::effectGui);
    ASSERT_NE (gui, nullptr);
    EXPECT_EQ (gui->Initialize (host().unknown()), AAX_SUCCESS);
    EXPECT_EQ (m_bundle->canUnloadNow (nullptr), 2); // one processor object, one view object
    auto* pump = query<ZuAaxMessagePump> (gui, zu::aax::uid::zuMessagePump);
    ASSERT_NE (pump, nullptr);

    zu::aax::ViewSize size { -1.0f, -1.0f };
    EXPECT_EQ (gui->GetViewSize (&size), AAX_SUCCESS);
    // Each product's editor: Pivlo64's is its background's size, Brixel64's 535 x 267.
    const bool pivlo = std::string (GetParam().name) == "Pivlo64";
    EXPECT_EQ (size.width, pivlo ? 450.0f : 535.0f);
    EXPECT_EQ (size.height, pivlo ? 117.0f : 267.0f);

    host().viewContainer().m_window = window.handle();
    EXPECT_EQ (gui->SetViewContainer (host().viewContainer().unknown()), AAX_SUCCESS);
    pump->DispatchPendingMessages();
    EXPECT_EQ (window.children(), 1u);

    EXPECT_EQ (gui->SetViewContainer (nullptr), AAX_SUCCESS);
    pump->DispatchPendingMessages();
    EXPECT_EQ (window.children(), 0u);

    pump->Release();
    EXPECT_EQ (gui->Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ (gui->Release(), 0u);
    host().drop (parameters);
    EXPECT_EQ (parameters->Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ (parameters->Release(), 0u);
}

INSTANTIATE_TEST_SUITE_P (Bundles, ZuAaxBundleViewTest, zuAaxBundles(), zuAaxBundleName);
