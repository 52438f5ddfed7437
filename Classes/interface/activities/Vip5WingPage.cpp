/*
 * Presents a wing as a turning 3D model, either alone or worn by the player, together with its
 * attributes and the charge still missing for it. Open checks the data, loads the background,
 * reads the attributes and restarts the particles before the page pops up; Render then draws from
 * that state, layer by layer. The worn switch and the angle are shared by input and drawing:
 * HandleInput sets both, a finger on the model changes the angle, and DrawModelView picks the
 * scene from them. Open has to run before drawing, because it prepares the texture and the
 * attribute map.
 */
#include "interface/activities/Vip5WingPage.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "km/GL/matrix.h"
#include "scene/Player.h"
#include "scene/maincamera.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"

namespace {

using pages::Main;

constexpr char kBackground[] = "interfacetexture/bj_2.png";
constexpr char kParticles[] = "particles_effect/hunqi_huanhua.plist";
constexpr uint32_t kBackdropModel = 2700;

// Describes one attribute: the number of its label text, its column in the wing table and the form
// of its value. The text number is also the key in m_mapAttributes, so it must be unique.
struct WingColumn {
    int nText;
    const char* pszColumn;
    // 0 "%s", 1 the value / 100 as "%.1lf%%", 2 "%s%%".
    int nForm;
};
// A new attribute needs just a row here: ReadWingAttributes fills the map from this table and
// DrawAttributes finds the form through FormOf.
const WingColumn kWingColumns[] = {
    {32023, "HP", 0}, {32024, "MP", 0}, {32025, "AK", 0}, {32026, "FE", 0},   {32027, "CT", 0},
    {32028, "DC", 0}, {32029, "HR", 0}, {32030, "MR", 0}, {32031, "HI", 0},   {32032, "MI", 0},
    {32033, "HF", 1}, {32034, "DF", 1}, {32035, "FS", 1}, {32036, "AS", 1},   {32037, "SPEED", 2},
};

int FormOf(int nText)
{
    for (const WingColumn& c : kWingColumns) {
        if (c.nText == nText) {
            return c.nForm;
        }
    }
    // A text number outside the table is shown as a plain value.
    return 0;
}

vx::model::Model* ModelOf(uint32_t dwID)
{
    return vx::model::Manager::GetInstance()->GetModel(dwID);
}

// Steps a looping animation by the frame time.
void Step(vx::model::tagAnimInfo& anim, vx::model::Model* pModel, const char* pszAnim)
{
    // Without the animation the state goes back to the start, so no index or time from another one
    // stays behind.
    const vx::model::Model::tagAnimDesc* pDesc = pModel->FindAnimDesc(pszAnim);
    if (!pDesc) {
        anim.m_nCurAnim = 0;
        anim.m_nCurTime = 0;
        return;
    }
    // The way through 16 bits keeps a negative index from being widened to a huge 32-bit number:
    // -1 becomes 65535.
    anim.m_nCurAnim = static_cast<uint32_t>(static_cast<uint16_t>(pDesc->m_nFileIndex));
    anim.m_nCurAnimLength = static_cast<uint32_t>(pDesc->m_nLength > 0 ? pDesc->m_nLength : 0);
    anim.m_nCurTime += static_cast<uint32_t>(vx::time::GetTimeElapse());
    // The time past the end is dropped, not carried over: with length 1000, 990 + 33 restarts at 0
    // and not at 23.
    if (anim.m_nCurTime > anim.m_nCurAnimLength) {
        anim.m_nCurTime = 0;
        ++anim.m_nLoopCount;
    }
}

// Turns on groups 0 to 3. The backdrop and wing drawing call it before Calculate and Render.
void ShowEveryGroup(vx::model::Model* pModel)
{
    for (uint32_t g = 0; g < 4; ++g) {
        pModel->ShowGroup(true, g, 0, 0, 4);
    }
}

// Orthographic projection w units wide over the rectangle, the camera at eye
// looking at at; restores the matrices on destruction.
class OrthoView {
public:
    OrthoView(const RECTF& rc, float w, const kmVec3& eye, const kmVec3& at, kmMat4* pView)
    {
        // The current matrices have to be saved before the new ones are loaded, as the destructor
        // puts these copies back.
        kmGLGetMatrix(KM_GL_PROJECTION, &m_proj);
        kmGLGetMatrix(KM_GL_MODELVIEW, &m_view);
        kmMat4 proj;
        // The height follows from the rectangle's proportions, so a unit is equally long in both
        // directions: 2 units over a 200 by 300 rectangle give a height of 3.
        vx::math::MathMatrixOrthoLH(&proj, w, w * hud::Height(rc) / hud::Width(rc), -64.0f, 64.0f);
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadMatrix(&proj);
        const kmVec3 up{0.0f, 1.0f, 0.0f};
        // The view matrix is also handed to the caller, who stores it in the animation state.
        vx::math::MathMatrixLookAtLH(pView, &eye, &at, &up);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadMatrix(pView);
    }
    // Works through scope: the object must live until the model is drawn and end before anything
    // that needs the former matrices. The matrix mode is left at model view, whichever was active
    // before.
    ~OrthoView()
    {
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadMatrix(&m_proj);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadMatrix(&m_view);
    }

private:
    kmMat4 m_proj;
    kmMat4 m_view;
};

// Fills the world, view and billboard matrices that Calculate and Render read. The angle comes in
// degrees and is converted, 90 becoming about 1.571.
void Place(vx::model::tagAnimInfo& anim, const kmMat4& view, float x, float y, float z, float fScale, float fDegrees)
{
    kmMat4 scale, turn, move, tmp;
    vx::math::MathMatrixScaling(&scale, fScale, fScale, fScale);
    vx::math::MathMatrixRotationY(&turn, fDegrees * 0.017453292f);
    kmMat4Translation(&move, x, y, z);
    // The product applies scaling first, then the turn about the vertical axis, then the shift. In
    // another order the model would circle the origin or have its shift scaled.
    kmMat4Multiply(&tmp, &turn, &scale);
    kmMat4Multiply(&anim.m_matWorld, &move, &tmp);
    anim.m_matView = view;
    kmMat4Identity(&anim.m_matBillboardY);
    kmMat4Identity(&anim.m_matBillboardZ);
}

}  // namespace

CVip5WingPage::CVip5WingPage()
{
    m_anim.dwAnimID = 16;
}

CVip5WingPage::~CVip5WingPage()
{
    vx::graphics::DeleteTexture(m_hBackground);
    // The page owns the particle systems that Create made.
    for (vx::ui::ParticleSystemQuad*& p : m_pParticles) {
        delete p;
        p = nullptr;
    }
}

bool CVip5WingPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    for (vx::ui::ParticleSystemQuad*& p : m_pParticles) {
        // A second Create keeps existing systems instead of losing them. An entry may stay null,
        // which Open and DrawModelView test for.
        if (!p) {
            p = vx::ui::ParticleSystemQuad::create(kParticles);
        }
    }
    m_anim.dwAnimID = 16;
    return bLoaded;
}

int CVip5WingPage::InitData()
{
    CPlayer* pMain = Main();
    // Both tables only have to be present; their contents are not read here. The wing table is not
    // required, as the page then merely shows no attributes.
    if (!pMain || !GetShouChongRewardTable() || !GetGoodsTable()) {
        return 0;
    }
    // Picks the colour with which Render tints the background texture.
    switch (pMain->GetOcupation()) {
    case 1:
        m_dwOccColor = 0xff009900u;
        break;
    case 2:
        m_dwOccColor = 0xff990099u;
        break;
    case 3:
        m_dwOccColor = 0xff993300u;
        break;
    case 4:
        m_dwOccColor = 0xff669900u;
        break;
    default:
        // Other occupations keep the colour last set (transparent until one is seen).
        break;
    }
    return 1;
}

void CVip5WingPage::ReadWingAttributes()
{
    // Cleared first, so without the table no values of an earlier opening remain.
    m_mapAttributes.clear();
    const zConfigTable* t = GetWingTable();
    if (!t) {
        return;
    }
    for (const WingColumn& c : kWingColumns) {
        // Row 2 is fixed for all attributes. The cells are kept as text, and DrawAttributes
        // converts and formats them.
        m_mapAttributes[c.nText] = t->cell(2u, c.pszColumn);
    }
}

void CVip5WingPage::Open(bool bFlag)
{
    m_bOpenFlag = bFlag;
    PlayUiSoundEffect(1);
    // Without the needed data the page does not pop up, though the flag has been stored and the
    // sound played by then.
    if (InitData() != 1) {
        return;
    }
    // Releases a texture left from an earlier opening before its handle is overwritten.
    vx::graphics::DeleteTexture(m_hBackground);
    m_hBackground = vx::graphics::CreateTexture(kBackground, false);
    ReadWingAttributes();
    // Each opening starts with the wing alone, facing forward, and with no finger held.
    m_bWorn = false;
    m_fAngle = 0.0f;
    m_nTouchID = -1;
    for (vx::ui::ParticleSystemQuad* p : m_pParticles) {
        if (p) {
            p->resetSystem();
        }
    }
    BeginPopup();
}

void CVip5WingPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the pop-up only while this page holds it, so a dialog opened over it is left alone.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    vx::graphics::DeleteTexture(m_hBackground);
}

int CVip5WingPage::Charged() const
{
    CPlayer* pMain = Main();
    return pMain ? pMain->GetVarInt("PLAYER_ALL_CHARGE_RMB_NUM") : 0;
}

int CVip5WingPage::Missing() const
{
    // The target amount is kept as a number in the text table. With a target of 500, a charge of
    // 120 leaves 380 and a charge of 600 leaves 0. A text that does not start with a number counts
    // as 0.
    const int nTarget = std::atoi(hud::Text(32045));
    const int nMissing = nTarget - Charged();
    // A charge above the target leaves nothing missing.
    return nMissing > 0 ? nMissing : 0;
}

// ---- Input ----

void CVip5WingPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(1001))) {
        PlayUiSoundEffect(2);
        Close();
        // Leaves at once, so no other button is handled on a page that has just closed.
        return;
    }
    if (loginui::Clicked(GetControl(1011))) {
        PlayUiSoundEffect(2);
        m_bWorn = !m_bWorn;
        // Switching sets the starting angle of the new scene and thereby drops the turn made by
        // finger.
        m_fAngle = m_bWorn ? kWornAngle : 0.0f;
    }
    if (loginui::Clicked(GetControl(1008))) {
        PlayUiSoundEffect(2);
        OpenCShoppingMallPage(0, nullptr);
        DoGamePromptGuide("shouchonglibao_tuijian_guide", "");
        // Comes after the mall is opened. If the mall holds the pop-up by then, Close sees that it
        // is not this page's and does not end it.
        Close();
    }
}

bool CVip5WingPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // The first finger that lands on the model area keeps control; others are ignored until it is
    // lifted.
    if (pTouch && IsVisible() && m_nTouchID == -1) {
        const cc::CCPoint pt = pTouch->getLocation();
        if (hud::Inside(hud::Rect(this, 1005), pt.x, pt.y)) {
            m_nTouchID = pTouch->getID();
        }
    }
    return bResult;
}

bool CVip5WingPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    // The model turns with the finger's horizontal movement.
    if (pTouch && IsVisible() && pTouch->getID() == m_nTouchID) {
        // One unit of finger movement turns the model by one degree: 30 units to the right lower
        // the angle by 30. The angle is not wrapped, since a rotation accepts any value.
        m_fAngle -= pTouch->getLocation().x - pTouch->getPreviousLocation().x;
    }
    return bResult;
}

bool CVip5WingPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // Visibility is not asked here, unlike in TouchBegan and TouchMoved, so the finger is released
    // even if the page was hidden during the turn.
    if (pTouch && pTouch->getID() == m_nTouchID) {
        m_nTouchID = -1;
    }
    return bResult;
}

// ---- Drawing ----

void CVip5WingPage::DrawBackdropEffect()
{
    const RECTF rc = hud::Rect(this, 1023);
    vx::model::Model* pModel = ModelOf(kBackdropModel);
    // An empty rectangle is rejected because OrthoView divides by its width. The negated
    // comparison also catches a value that is not a number.
    if (!pModel || !(hud::Width(rc) > 0.0f) || !(hud::Height(rc) > 0.0f)) {
        return;
    }
    vx::graphics::BeginClipRectRender(&rc, 61);
    {
        // The inner block ends the view's life, and so restores the matrices, before the clip is
        // closed.
        kmMat4 view;
        OrthoView o(rc, 2.0f, kmVec3{0.0f, 0.0f, 1.0f}, kmVec3{0.0f, 0.0f, 0.0f}, &view);
        ShowEveryGroup(pModel);
        Step(m_animBack, pModel, "s000");
        Place(m_animBack, view, 0.0f, 0.0f, 0.0f, 0.15f, 0.0f);
        pModel->Calculate(0, 0xFFFFFFFFu, m_animBack, reinterpret_cast<uintptr_t>(&m_animBack));
        pModel->Render(m_animBack.m_matBillboardZ, m_animBack.m_matBillboardY);
    }
    vx::graphics::EndClipRectRender();
}

void CVip5WingPage::DrawModelView()
{
    const RECTF rc = hud::Rect(this, 1005);
    vx::model::Model* pWing = ModelOf(kWingModel);
    if (!pWing || !(hud::Width(rc) > 0.0f) || !(hud::Height(rc) > 0.0f)) {
        return;
    }
    // The elapsed time is in milliseconds, while the particle update takes seconds: 33 becomes
    // 0.033.
    const float fSeconds = static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f;
    // Depth testing is needed for the models to hide their own rear parts. The former state is
    // remembered and restored below, so the flat drawing that follows is not affected.
    const GLboolean bDepth = glIsEnabled(GL_DEPTH_TEST);
    vx::graphics::BeginClipRectRender(&rc, 62);
    glEnable(GL_DEPTH_TEST);
    if (!m_bWorn) {
        kmMat4 view;
        OrthoView o(rc, 2.0f, kmVec3{0.0f, 2.0f, 1.0f}, kmVec3{0.0f, 2.0f, 0.0f}, &view);
        ShowEveryGroup(pWing);
        Step(m_animWing, pWing, "s000");
        // The wing is placed at height 2, the height the camera looks at, so its origin lies in
        // the middle of the view. The depth of 6 does not change its size, as the projection is
        // orthographic.
        Place(m_animWing, view, 0.0f, 2.0f, 6.0f, 0.6f, m_fAngle);
        pWing->Calculate(0, 0xFFFFFFFFu, m_animWing, reinterpret_cast<uintptr_t>(&m_animWing));
        pWing->Render(m_animWing.m_matBillboardZ, m_animWing.m_matBillboardY);
    } else if (CPlayer* pMain = Main()) {
        kmMat4 view;
        // The view is 3 units wide instead of 2, so at the same scale the models appear smaller
        // and more of the body fits in.
        OrthoView o(rc, 3.0f, kmVec3{0.0f, 0.7f, 1.0f}, kmVec3{0.0f, 0.7f, 0.0f}, &view);
        // Has to run before the attach point is computed, because that uses the body's animation
        // state. The angle is passed in radians here, whereas Place takes degrees.
        pMain->DisplayForRoleWindow(m_animBody, 0.0f, 0.0f, 6.0f, 0.6f, m_fAngle * 0.017453292f, "s000", 1.0f,
                                    nullptr, nullptr);
        vx::model::Model* pBody = ModelOf(pMain->GetModelID());
        kmMat4 joint;
        // Without a body model or its attach point the wing is left out and the body is still
        // drawn.
        if (pBody && pBody->CalculateAttachPoint(static_cast<vx::model::ATTACHPOINT>(4), m_animBody, joint)) {
            ShowEveryGroup(pWing);
            Step(m_animWing, pWing, "s000");
            // The joint is relative to the body, so multiplying by the body's world matrix makes
            // the wing follow its pose, turn and scale.
            kmMat4Multiply(&m_animWing.m_matWorld, &m_animBody.m_matWorld, &joint);
            m_animWing.m_matView = view;
            // Place, which would set the billboard matrices, is not used in this scene, so they
            // come from the main camera. Without a camera the previous ones stay.
            if (CMainCamera* pCamera = gm::GetMainCamera()) {
                m_animWing.m_matBillboardZ = pCamera->GetBillboardZ();
                m_animWing.m_matBillboardY = pCamera->GetBillboardY();
            }
            pWing->Calculate(0, 0xFFFFFFFFu, m_animWing, reinterpret_cast<uintptr_t>(&m_animWing));
            pWing->Render(m_animWing.m_matBillboardZ, m_animWing.m_matBillboardY);
        }
    }
    if (!bDepth) {
        glDisable(GL_DEPTH_TEST);
    }
    vx::graphics::EndClipRectRender();
    // Both particle systems with the wing alone, the second one over the worn wing.
    for (int i = m_bWorn ? 1 : 0; i < 2; ++i) {
        vx::ui::ParticleSystemQuad* p = m_pParticles[i];
        if (!p) {
            continue;
        }
        const RECTF at = hud::Rect(this, i == 0 ? 1024 : 1025);
        // The effect is centred on its control. A system that is not drawn is not updated either,
        // so the first one pauses while the wing is worn.
        p->setPosition(kmVec2{(at.left + at.right) / 2.0f, (at.top + at.bottom) / 2.0f});
        p->update(fSeconds);
        p->draw();
    }
}

void CVip5WingPage::DrawTexts()
{
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    hud::Icon(14, 21, hud::Rect(this, 1002));
    hud::Icon(115, 18, hud::Rect(this, 1004));
    m_pFont->BeginRenderText();
    const RECTF rc13 = hud::Rect(this, 1013);
    const char* psz22 = hud::Text(32022);
    m_pFont->RenderText(rc13.left, rc13.top, psz22, 0xfffff5dau, 1.1f);
    m_pFont->RenderText(rc13.left + m_pFont->GetWidthFromString(psz22) * 1.1f + 5.0f, rc13.top, hud::Text(32044),
                        0xffffa052u, 1.1f);
    m_pFont->RenderText(hud::Rect(this, 1004), hud::Text(32046), 0xffffffffu, 1.5f);

    // Text 32016 broken into lines of the control's width.
    const RECTF rc6 = hud::Rect(this, 1006);
    const float w6 = hud::Width(rc6);
    const float h6 = hud::Height(rc6);
    const char* p = hud::Text(32016);
    int k = 0;
    // Each round takes the longest piece that fits the width, cutting between characters and not
    // at spaces. If a character measures 18 at this scale and the width is 60, three fit and the
    // fourth, reaching 72, starts the next line.
    while (*p) {
        size_t n = 0;
        size_t nFit = 0;
        while (p[n]) {
            size_t c = 1;
            const unsigned char b = static_cast<unsigned char>(p[n]);
            // The lead byte gives the length of a UTF-8 character, so a character of several bytes
            // is not split between two lines.
            c = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            // Leaves room in the buffer for the closing zero; a longer piece is continued on the
            // next line.
            if (n + c >= sizeof(m_szText)) {
                break;
            }
            std::memcpy(m_szText, p, n + c);
            m_szText[n + c] = '\0';
            // The first character of a line is accepted even if it is too wide, as otherwise the
            // text would not advance.
            if (m_pFont->GetWidthFromString(m_szText) * 0.9f > w6 && nFit > 0) {
                break;
            }
            n += c;
            nFit = n;
        }
        // The buffer may still hold the character that was too much, so the fitting part is copied
        // again.
        std::memcpy(m_szText, p, nFit);
        m_szText[nFit] = '\0';
        m_pFont->RenderText(rc6.left, rc6.top + (h6 - 0.9f * fs) / 2.0f - static_cast<float>(k) * h6, m_szText,
                            0xffffffffu, 0.9f);
        p += nFit;
        ++k;
        // Stops the loop when no character could be taken, since p would then stay where it is
        // forever.
        if (nFit == 0) {
            break;
        }
    }

    // Draws one line of text at the left edge of a control, centred vertically for its scale.
    auto line = [this, fs](unsigned int nID, const char* pszText, float fScale) {
        const RECTF rc = hud::Rect(this, nID);
        m_pFont->RenderText(rc.left, rc.top + (hud::Height(rc) - fs * fScale) / 2.0f, pszText, 0xffffffffu, fScale);
    };
    line(1014, hud::Text(32017), 1.2f);
    line(1015, hud::Text(32039), 1.2f);
    line(1016, hud::Text(32018), 0.9f);
    char szCharged[64];
    char szMissing[64];
    // Both amounts need their own buffers because they are joined into m_szText next. Text 32021
    // serves as a format and must take one integer.
    FormatCut(szCharged, sizeof(szCharged), hud::Text(32021), Charged());
    FormatCut(szMissing, sizeof(szMissing), hud::Text(32021), Missing());
    FormatCut(m_szText, sizeof(m_szText), "(%s%s%s%s)", hud::Text(32019), szCharged, hud::Text(32020), szMissing);
    line(1017, m_szText, 0.9f);
    line(1018, hud::Text(32048), 0.9f);
    m_pFont->EndRenderText();
}

void CVip5WingPage::DrawAttributes()
{
    const RECTF rc19 = hud::Rect(this, 1019);
    const RECTF rc20 = hud::Rect(this, 1020);
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    // The step is the text height plus the gap between the two sample controls. With font size 20,
    // a top of 200 and a bottom of 194 it is 18 + 6 = 24. It is subtracted, as lines further down
    // have smaller y values.
    const float fStep = 0.9f * fs + rc19.top - rc20.bottom;
    float fTop = rc19.top;
    m_pFont->BeginRenderText();
    for (const auto& entry : m_mapAttributes) {
        const char* pszValue = entry.second.c_str();
        // An empty or zero cell adds no line.
        if (std::atoi(pszValue) <= 0) {
            continue;
        }
        FormatCut(m_szText, sizeof(m_szText), "%s+", hud::Text(entry.first));
        // The same cell reads differently by form: 250 becomes 2.5% in form 1, and 15 becomes 15%
        // in form 2.
        switch (FormOf(entry.first)) {
        case 1:
            FormatCut(m_szValue, sizeof(m_szValue), "%.1lf%%", std::atof(pszValue) / 100.0);
            break;
        case 2:
            FormatCut(m_szValue, sizeof(m_szValue), "%s%%", pszValue);
            break;
        default:
            FormatCut(m_szValue, sizeof(m_szValue), "%s", pszValue);
            break;
        }
        const float wLabel = m_pFont->GetWidthFromString(m_szText) * 0.9f;
        const float wValue = m_pFont->GetWidthFromString(m_szValue) * 0.9f;
        const float h = hud::Height(rc19);
        const RECTF rcLabel{rc19.left, rc19.left + wLabel, fTop, fTop + h};
        // The value starts where the label ends, so the two colour pairs read as one line. The
        // widths carry the same factor 0.9 as the drawing.
        const RECTF rcValue{rcLabel.right, rcLabel.right + wValue, fTop, fTop + h};
        m_pFont->RenderText(rcLabel, m_szText, 0xfffff5dau, 0xfffff5dau, 0xffffa052u, 0xffffa052u, 0xff000000u, 1.0f,
                            0.9f);
        m_pFont->RenderText(rcValue, m_szValue, 0xff66ffffu, 0xff66ffffu, 0xff0066ccu, 0xff0066ccu, 0xff000000u, 1.0f,
                            0.9f);
        // Moves down only after a drawn line, so skipped attributes leave no gap.
        fTop -= fStep;
    }
    m_pFont->EndRenderText();
}

void CVip5WingPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // Fetched at each drawing; the text methods below rely on it and do not test it.
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!m_pFont) {
        return;
    }
    DrawBackGround();
    if (m_hBackground != 0) {
        const RECTF rc = hud::Rect(this, 1000);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_dwOccColor, m_hBackground,
                                    false);
    }
    // The order sets the layers: effect and models lie over the background, and controls and texts
    // over the models.
    DrawBackdropEffect();
    DrawModelView();
    DrawControl();
    DrawTexts();
    // Advances the image sequence drawn at the charge button by the time since the last frame.
    m_anim.dwCurTime += static_cast<uint32_t>(vx::time::GetTimeElapse());
    const RECTF rcCharge = hud::Rect(this, 1008);
    vx::ui::Manager::GetInstance()->DrawSequenceAnim(rcCharge.left, rcCharge.top, m_anim, 0xffffffffu, 1.0f);
    DrawForeground();
    m_pFont->BeginRenderText();
    // The switch's label is drawn after the foreground and changes with the scene being shown.
    m_pFont->RenderText(hud::Rect(this, 1011), hud::Text(m_bWorn ? 180428 : 32047), 0xfff3ce9fu, 1.0f);
    m_pFont->EndRenderText();
    DrawAttributes();
}
