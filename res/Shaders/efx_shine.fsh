// Brightens the picture by factor, leaving transparent pixels transparent (premultiplied alpha).
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D CC_Texture0;
uniform float factor;

void main() {
    vec4 c = texture2D(CC_Texture0, v_texCoord) * v_fragmentColor;
    gl_FragColor = vec4(min(c.rgb * factor, vec3(c.a)), c.a);
}
