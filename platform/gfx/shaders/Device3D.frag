#version 330 core
// The fragment stage of Device3D: two texture stages, specular add and the alpha test.
in vec4 v_diffuse;
in vec4 v_specular;
in vec2 v_uv;

uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
// A program made for one set-up of the stages gets them as macros in front of this source
// (SPECIALISED); the generic one reads them from these uniforms.
#ifndef SPECIALISED
uniform ivec3 u_colorStage[2];   // operation, argument 1, argument 2
uniform ivec3 u_alphaStage[2];
uniform int u_stagePassThrough[2];
uniform bool u_specularEnable;
uniform bool u_alphaTest;
uniform int u_alphaFunc;
#endif
uniform int u_alphaRef;

out vec4 o_color;

vec4 argument(int a, vec4 tex, vec4 current) {
    int which = a & 15;
    vec4 v = which == 0 ? v_diffuse : which == 2 ? tex : which == 4 ? v_specular : current;
    if ((a & 32) != 0) {
        v = vec4(v.a);
    }
    if ((a & 16) != 0) {
        v = vec4(1.0) - v;
    }
    return v;
}

vec4 operate(int op, vec4 a1, vec4 a2, vec4 tex, vec4 current) {
    switch (op) {
    case 2: return a1;
    case 3: return a2;
    case 4: return a1 * a2;
    case 5: return 2.0 * a1 * a2;
    case 6: return 4.0 * a1 * a2;
    case 7: return a1 + a2;
    case 8: return a1 + a2 - 0.5;
    case 9: return 2.0 * (a1 + a2 - 0.5);
    case 10: return a1 - a2;
    case 11: return a1 + a2 - a1 * a2;
    case 12: return mix(a2, a1, v_diffuse.a);
    case 13: return mix(a2, a1, tex.a);
    case 16: return mix(a2, a1, current.a);
    }
    return current;
}

bool passes(int func, int value, int reference) {
    switch (func) {
    case 1: return false;
    case 2: return value < reference;
    case 3: return value == reference;
    case 4: return value <= reference;
    case 5: return value > reference;
    case 6: return value != reference;
    case 7: return value >= reference;
    }
    return true;
}

// One texture stage applied to the colour so far.
vec4 stage(int s, ivec3 colorStage, ivec3 alphaStage, vec4 current) {
    vec4 tex = s == 0 ? texture(u_texture0, v_uv) : texture(u_texture1, v_uv);
    vec3 rgb = operate(colorStage.x, argument(colorStage.y, tex, current), argument(colorStage.z, tex, current),
                       tex, current).rgb;
    float alpha = alphaStage.x == 1 ? current.a
                  : operate(alphaStage.x, argument(alphaStage.y, tex, current),
                            argument(alphaStage.z, tex, current), tex, current).a;
    return clamp(vec4(rgb, alpha), 0.0, 1.0);
}

#ifdef SPECIALISED
// Only the stages and steps this set-up uses are compiled in.
void main() {
    vec4 current = v_diffuse;
#if COLOR_OP0 != 1
#if PASS_THROUGH0 == 0
    current = stage(0, COLOR_STAGE0, ALPHA_STAGE0, current);
#endif
#if COLOR_OP1 != 1
#if PASS_THROUGH1 == 0
    current = stage(1, COLOR_STAGE1, ALPHA_STAGE1, current);
#endif
#endif
#endif
#if SPECULAR
    current.rgb = min(current.rgb + v_specular.rgb, vec3(1.0));
#endif
#if ALPHA_TEST
    if (!passes(ALPHA_FUNC, int(current.a * 255.0 + 0.5), u_alphaRef)) {
        discard;
    }
#endif
    o_color = current;
}
#else
void main() {
    vec4 current = v_diffuse;
    for (int s = 0; s < 2; ++s) {
        if (u_colorStage[s].x == 1) {
            break;
        }
        if (u_stagePassThrough[s] != 0) {
            continue;
        }
        current = stage(s, u_colorStage[s], u_alphaStage[s], current);
    }
    if (u_specularEnable) {
        current.rgb = min(current.rgb + v_specular.rgb, vec3(1.0));
    }
    if (u_alphaTest && !passes(u_alphaFunc, int(current.a * 255.0 + 0.5), u_alphaRef)) {
        discard;
    }
    o_color = current;
}
#endif
