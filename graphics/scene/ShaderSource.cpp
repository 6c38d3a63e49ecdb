// GLSL for a shader key: the fixed-function vertex lighting and the texture stage cascade,
// unrolled for the lights and stages the key names.
#include <string>

#include "graphics/scene/ShaderKey.h"

namespace vexil::graphics::scene {
namespace {

std::string n(int value) { return std::to_string(value); }

// Interpolation of the lit colours: flat shading takes the first vertex of each triangle.
std::string colorQualifier(const ShaderKey& key) { return key.flat() ? "flat " : ""; }

// Emits one light's share of the vertex lighting as a braced block, so names such as L and atten
// can repeat from light to light. The block relies on eye, N and V being declared before it and
// adds into the running diffuse and specular sums that vertexShaderSource() declares.
std::string lightTerm(int slot, LightType type, bool specular) {
    const std::string i = n(slot);
    std::string code = "    {\n";
    if (type == LightType::Directional) {
        code += "        vec3 L = -uLightDirection[" + i + "].xyz;\n        float atten = 1.0;\n";
    } else {
        code += "        vec3 toLight = uLightPosition[" + i + "].xyz - eye;\n";
        code += "        float d = length(toLight);\n";
        // A vertex exactly at the light has d = 0; the floor on the divisor then makes L a zero
        // vector instead of dividing by zero, so nl is 0 and the light adds nothing.
        code += "        vec3 L = toLight / max(d, 1e-20);\n";
        code += "        vec4 a = uLightAttenuation[" + i + "];\n";
        // Past the range in a.w the light cuts off at once. Within it, a = (1, 0.1, 0, 50) gives 1
        // / (1 + 1) = 0.5 at distance 10, and 0 at distance 60.
        code += "        float atten = d > a.w ? 0.0 : 1.0 / (a.x + a.y * d + a.z * d * d);\n";
        if (type == LightType::Spot) {
            code += "        vec3 cone = uLightCone[" + i + "].xyz;\n";
            code += "        float rho = dot(-L, uLightDirection[" + i + "].xyz);\n";
            // rho grows as the vertex nears the spot's axis: above cone.x is full light, at or
            // below cone.y none, with a power curve between. For cone (0.9, 0.7, 1) a rho of 0.8
            // gives 0.5. Both ends are tested first, so equal bounds do not reach the division by
            // cone.x - cone.y.
            code +=
                "        float spot = rho > cone.x ? 1.0 : rho <= cone.y ? 0.0 : "
                "pow((rho - cone.y) / (cone.x - cone.y), cone.z);\n";
            code += "        atten *= spot;\n";
        }
    }
    code += "        float nl = dot(N, L);\n";
    code += "        if (nl > 0.0) {\n";
    code += "            diffuse += uLightDiffuse[" + i + "].rgb * (nl * atten);\n";
    if (specular) {
        code += "            vec3 H = normalize(L + V);\n";
        code += "            specular += uLightSpecular[" + i + "].rgb * (pow(max(dot(N, H), 0.0), uPower) * atten);\n";
    }
    code += "        }\n";
    code += "    }\n";
    return code;
}

// Sphere mapping turns the eye-space normal into a lookup position: x from -1..1 goes to 0..1 and
// y is flipped, so a normal with x 0 and y 1 reads at (0.5, 0). A transform works on (u, v, 1),
// which lets the third column of the 3x3 matrix carry an offset.
std::string coordinates(const ShaderKey& key, int stage) {
    const std::string i = n(stage);
    std::string source;
    switch (key.coords(stage)) {
        case CoordSource::Set0: source = "aTex0"; break;
        case CoordSource::Set1: source = "aTex1"; break;
        case CoordSource::SphereMap: source = "vec2(0.5 * eyeNormal.x + 0.5, -0.5 * eyeNormal.y + 0.5)"; break;
    }
    if (key.transformed(stage)) source = "(uTexMatrix[" + i + "] * vec3(" + source + ", 1.0)).xy";
    return "    vTex" + i + " = " + source + ";\n";
}

// Uniforms shared by every program of a view, laid out as gl/scene/FrameBlock.
const char* const kFrameBlock =
    "layout(std140) uniform Frame {\n"
    "    mat4 uProjection;\n"
    "    vec4 uFogColor;\n"
    "    vec4 uFogRange;\n"
    "    vec4 uLightPosition[8];\n"
    "    vec4 uLightDirection[8];\n"
    "    vec4 uLightDiffuse[8];\n"
    "    vec4 uLightSpecular[8];\n"
    "    vec4 uLightAttenuation[8];\n"
    "    vec4 uLightCone[8];\n"
    "};\n";

// Specular highlights need their own colour carried to the pixels.
bool carriesSpecular(const ShaderKey& key) { return key.lighting() && key.specular(); }

}  // namespace

// The outputs declared here must match the inputs in fragmentShaderSource(); both lists follow
// from the same key, so a change to one has to be made in the other.
std::string vertexShaderSource(const ShaderKey& key) {
    const int stages = key.stageCount();
    const std::string q = colorQualifier(key);
    std::string s = "#version 150\n#extension GL_ARB_explicit_attrib_location : require\n";
    s += "layout(location = 0) in vec3 aPosition;\nlayout(location = 1) in vec3 aNormal;\n";
    s += "layout(location = 2) in vec4 aColor;\nlayout(location = 3) in vec2 aTex0;\n";
    s += "layout(location = 4) in vec2 aTex1;\n";
    s += kFrameBlock;
    s += "uniform mat4 uWorldView;\nuniform mat3 uNormalMatrix;\n";
    s += "uniform vec4 uMaterialDiffuse;\nuniform vec3 uMaterialAmbient;\nuniform vec3 uMaterialSpecular;\n";
    s += "uniform vec3 uMaterialEmissive;\nuniform float uPower;\nuniform vec3 uAmbient;\n";
    s += "uniform mat3 uTexMatrix[8];\n";
    // Every pass of a surface must land on the same depths, whichever program draws it.
    s += "invariant gl_Position;\n";
    s += q + "out vec4 vDiffuse;\nout float vEyeZ;\n";
    if (carriesSpecular(key)) s += q + "out vec3 vSpecular;\n";
    for (int i = 0; i < stages; ++i) s += "out vec2 vTex" + n(i) + ";\n";
    s += "void main() {\n";
    s += "    vec4 eye4 = uWorldView * vec4(aPosition, 1.0);\n";
    s += "    vec3 eye = eye4.xyz;\n";
    // Renormalised because a scaling matrix changes the normal's length. It is computed even
    // without lighting, as sphere-mapped stages read it.
    s += "    vec3 eyeNormal = normalize(uNormalMatrix * aNormal);\n";
    s += "    vec4 clip = uProjection * eye4;\n";
    // Device depth runs 0..1 and rows top-down; GL's clip space runs -1..1 and bottom-up.
    s += "    gl_Position = vec4(clip.x, -clip.y, 2.0 * clip.z - clip.w, clip.w);\n";
    s += "    vEyeZ = eye.z;\n";
    if (key.lighting()) {
        s += "    vec3 N = eyeNormal;\n    vec3 V = -normalize(eye);\n";
        s += "    vec3 diffuse = vec3(0.0);\n    vec3 specular = vec3(0.0);\n";
        for (int i = 0; i < kMaxLights; ++i)
            if (int type = key.lightType(i)) s += lightTerm(i, LightType(type), key.specular());
        s += std::string("    vec4 md = ") + (key.diffuseFromVertex() ? "aColor" : "uMaterialDiffuse") + ";\n";
        s += std::string("    vec3 ma = ") + (key.diffuseFromVertex() ? "aColor.rgb" : "uMaterialAmbient") + ";\n";
        s += std::string("    vec3 me = ") + (key.emissiveFromVertex() ? "aColor.rgb" : "uMaterialEmissive") + ";\n";
        // The sum is clamped once at the end, and alpha comes from the diffuse material untouched
        // by the lights.
        s += "    vDiffuse = vec4(clamp(me + ma * uAmbient + md.rgb * diffuse, 0.0, 1.0), md.a);\n";
        if (carriesSpecular(key)) s += "    vSpecular = clamp(uMaterialSpecular * specular, 0.0, 1.0);\n";
    } else {
        s += "    vDiffuse = aColor;\n";
    }
    for (int i = 0; i < stages; ++i) s += coordinates(key, i);
    s += "}\n";
    return s;
}

// Runs the stages as a cascade: current starts as the vertex colour, and stage by stage the
// texture is combined with it and the result feeds the next stage. Specular, alpha test and fog
// follow in that order.
std::string fragmentShaderSource(const ShaderKey& key) {
    const int stages = key.stageCount();
    const std::string q = colorQualifier(key);
    std::string s = "#version 150\n";
    // The flat qualifier has to agree with the vertex shader's for the program to link. vEyeZ goes
    // without it, so fog still varies across a flat-shaded triangle.
    s += q + "in vec4 vDiffuse;\nin float vEyeZ;\n";
    if (carriesSpecular(key)) s += q + "in vec3 vSpecular;\n";
    for (int i = 0; i < stages; ++i) s += "in vec2 vTex" + n(i) + ";\nuniform sampler2D uTexture" + n(i) + ";\n";
    s += kFrameBlock;
    s += "uniform float uAlphaReference;\n";
    s += "out vec4 fragColor;\n";
    s += "void main() {\n    vec4 current = vDiffuse;\n";
    for (int i = 0; i < stages; ++i) {
        const std::string t = std::string("t").append(n(i));
        s += "    vec4 " + t + " = texture(uTexture" + n(i) + ", vTex" + n(i) + ");\n";
        std::string color, alpha;
        switch (key.colorOp(i)) {
            case ColorOp::SelectTexture: color = t + ".rgb"; break;
            case ColorOp::Modulate: color = t + ".rgb * current.rgb"; break;
            case ColorOp::Add: color = "min(" + t + ".rgb + current.rgb, vec3(1.0))"; break;
            case ColorOp::BlendTextureAlpha: color = "mix(current.rgb, " + t + ".rgb, " + t + ".a)"; break;
            case ColorOp::Disable: color = "current.rgb"; break;
        }
        switch (key.alphaOp(i)) {
            case AlphaOp::SelectTexture: alpha = t + ".a"; break;
            case AlphaOp::Modulate: alpha = t + ".a * current.a"; break;
            default: alpha = "current.a"; break;
        }
        s += "    current = vec4(" + color + ", " + alpha + ");\n";
    }
    // Highlights are added after the textures so that a dark texel does not dim them.
    if (carriesSpecular(key)) s += "    current.rgb = min(current.rgb + vSpecular, vec3(1.0));\n";
    // The alpha test compares the alpha as a byte: it passes when greater than the reference.
    if (key.alphaTest()) s += "    if (floor(current.a * 255.0 + 0.5) <= uAlphaReference) discard;\n";
    // Fog comes last and leaves alpha alone. f is the share of surface colour kept: with a range
    // of 10 to 110, an eye depth of 60 gives (110 - 60) / 100 = 0.5, and depths up to 10 keep the
    // full colour.
    if (key.fog()) {
        s += "    float f = clamp((uFogRange.y - vEyeZ) / (uFogRange.y - uFogRange.x), 0.0, 1.0);\n";
        s += "    current.rgb = mix(uFogColor.rgb, current.rgb, f);\n";
    }
    s += "    fragColor = current;\n}\n";
    return s;
}

}  // namespace vexil::graphics::scene
