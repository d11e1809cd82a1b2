// Box blur over a square of sampleNum x sampleNum taps spread blurRadius pixels around the texel.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D CC_Texture0;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;

vec4 blur(vec2 p) {
    if (blurRadius <= 0.0 || sampleNum <= 1.0) return texture2D(CC_Texture0, p);
    vec4 sum = vec4(0.0);
    float count = 0.0;
    vec2 unit = 1.0 / resolution;
    float step = blurRadius / sampleNum;
    for (float x = -blurRadius; x <= blurRadius; x += step) {
        for (float y = -blurRadius; y <= blurRadius; y += step) {
            float weight = (blurRadius - abs(x)) * (blurRadius - abs(y));
            sum += texture2D(CC_Texture0, p + vec2(x, y) * unit) * weight;
            count += weight;
        }
    }
    return count > 0.0 ? sum / count : texture2D(CC_Texture0, p);
}

void main() {
    gl_FragColor = blur(v_texCoord) * v_fragmentColor;
}
