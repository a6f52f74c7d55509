#include "ZuEditorWindow.h"
#include "ZuOpenGlCheck.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace zu::host
{

namespace
{
// The top-level window that holds the editor and follows its size.
class Holder final : public juce::Component
{
public:
    void childBoundsChanged (juce::Component* child) override
    {
        if (child != nullptr)
            setSize (child->getWidth(), child->getHeight());
    }
};

int shiftOf (unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}
} // namespace

bool EditorWindow::hasDisplay()
{
    return std::getenv ("DISPLAY") != nullptr && ! juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

bool EditorWindow::isViewable (const juce::Component& component)
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return false;

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    XWindowAttributes attributes {};
    const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    const bool viewable = XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
    XCloseDisplay (display);
    return viewable;
}

EditorWindow::EditorWindow (juce::AudioProcessor& plugin, const juce::String& title, juce::Point<int> position)
    : m_plugin (plugin)
{
    if (! hasDisplay())
    {
        m_error = "no X display";
        return;
    }

    m_editor.reset (plugin.createEditorIfNeeded());
    if (m_editor == nullptr)
    {
        m_error = "the plug-in makes no editor";
        return;
    }

    m_window = std::make_unique<Holder>();
    m_window->setName (title);
    m_window->setOpaque (true);
    m_window->addAndMakeVisible (*m_editor);
    m_window->setBounds (position.x, position.y, juce::jmax (1, m_editor->getWidth()), juce::jmax (1, m_editor->getHeight()));
    m_window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    m_window->setVisible (true);
}

EditorWindow::~EditorWindow()
{
    close();
}

void EditorWindow::close()
{
    // The editor goes while its window still stands (a plug-in view detaches
    // from its parent window), then the window; the editor's destructor tells
    // the plug-in.
    m_editor.reset();
    m_window.reset();
}

juce::Image EditorWindow::grab() const
{
    auto* peer = m_window != nullptr ? m_window->getPeer() : nullptr;
    if (peer == nullptr)
        return {};

    // The server keeps no pixels of a covered window: come to the front first.
    m_window->toFront (false);

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    juce::Image picture;
    const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable)
    {
        if (auto* x = XGetImage (display, window, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height, AllPlanes, ZPixmap))
        {
            picture = juce::Image (juce::Image::ARGB, attributes.width, attributes.height, false);
            const int rs = shiftOf (x->red_mask), gs = shiftOf (x->green_mask), bs = shiftOf (x->blue_mask);
            const juce::Image::BitmapData out (picture, juce::Image::BitmapData::writeOnly);
            for (int py = 0; py < attributes.height; ++py)
                for (int px = 0; px < attributes.width; ++px)
                {
                    const auto pixel = XGetPixel (x, px, py);
                    out.setPixelColour (px, py, juce::Colour ((juce::uint8) ((pixel & x->red_mask) >> rs), (juce::uint8) ((pixel & x->green_mask) >> gs), (juce::uint8) ((pixel & x->blue_mask) >> bs)));
                }
            XDestroyImage (x);
        }
    }
    XCloseDisplay (display);
    return picture;
}

bool EditorWindow::isNoOpenGlPicture (const juce::Image& picture)
{
    if (! picture.isValid())
        return false;

    const auto frame = juce::Colour (noOpenGlFrameColour);
    const int right = picture.getWidth() - 1, bottom = picture.getHeight() - 1;
    return picture.getPixelAt (0, 0) == frame && picture.getPixelAt (right, 0) == frame
           && picture.getPixelAt (0, bottom) == frame && picture.getPixelAt (right, bottom) == frame;
}

juce::Image EditorWindow::grabWhenDrawn (int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    for (;;)
    {
        auto picture = grab();
        if (picture.isValid() && ! isNoOpenGlPicture (picture))
        {
            const auto first = picture.getPixelAt (0, 0);
            for (int y = 0; y < picture.getHeight(); y += 2)
                for (int x = 0; x < picture.getWidth(); x += 2)
                    if (picture.getPixelAt (x, y) != first)
                        return picture;
        }
        if (juce::Time::getMillisecondCounter() >= end)
        {
            // Say why rather than leave a test to fail on a blank picture.
            if (isNoOpenGlPicture (picture))
            {
                juce::Logger::writeToLog ("ERROR: the editor drew nothing with OpenGL within " + juce::String (timeoutMs)
                                          + " ms: it shows its picture of OpenGL not being available (its reason is in the log above)");
                return picture;
            }
            const auto problem = describeOpenGlProblem();
            juce::Logger::writeToLog ("ERROR: the editor drew nothing within " + juce::String (timeoutMs) + " ms: "
                                      + (problem.empty() ? juce::String ("a new OpenGL context draws here now, so look above for an error of libGL's from when the editor's context was made") : juce::String (problem)));
            return picture;
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
}

bool EditorWindow::savePng (const juce::Image& picture, const juce::File& file)
{
    if (! picture.isValid())
    {
        juce::Logger::writeToLog ("ERROR: no editor picture to save as " + file.getFullPathName());
        return false;
    }

    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, out))
    {
        juce::Logger::writeToLog ("ERROR: cannot write the editor picture " + file.getFullPathName());
        return false;
    }
    return true;
}

} // namespace zu::host
