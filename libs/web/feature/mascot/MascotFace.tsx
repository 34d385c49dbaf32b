// The mascot's face: a round bot drawn in two colours. A clip is a style-sheet animation of the face's
// parts with the clip's length; its end is told by a timer of the same length, as the parts' own
// animation events come one per part.
import { useEffect, useRef, type CSSProperties } from 'react';
import { CLIP_MS, type Clip } from './animations';

export interface MascotLook {
  size: number;
  color: string;
  secondaryColor: string;
  /** Motion is on (the application's switch and the system's preference). */
  motion: boolean;
  /** A clip's length in ms under the current settings (0 without motion). */
  duration: (ms: number) => number;
}

/** Without a clip the face rests (eyes open, smiling). */
export function MascotFace({ look, clip, onEnd }: { look: MascotLook; clip?: Clip; onEnd?: () => void }) {
  const duration = clip ? look.duration(CLIP_MS[clip]) : 0;
  const endRef = useRef(onEnd);
  endRef.current = onEnd;
  useEffect(() => {
    if (!clip) return;
    const timer = setTimeout(() => endRef.current?.(), duration);
    return () => clearTimeout(timer);
  }, [clip, duration]);

  const style = {
    '--qv-mascot-primary': look.color,
    '--qv-mascot-secondary': look.secondaryColor,
    '--qv-mascot-duration': `${duration}ms`,
  } as CSSProperties;
  return (
    <svg
      className="qv-mascot"
      data-clip={clip}
      viewBox="0 0 120 120"
      width={look.size}
      height={look.size}
      style={style}
      focusable="false"
      aria-hidden="true"
    >
      <circle className="qv-mascot__ring" cx="60" cy="64" r="55" />
      <g className="qv-mascot__body">
        <g className="qv-mascot__antenna">
          <path className="qv-mascot__stroke" d="M60 27 V16" />
          <circle className="qv-mascot__bulb qv-mascot__fill" cx="60" cy="12" r="6.5" />
        </g>
        <rect className="qv-mascot__fill" x="9" y="54" width="12" height="24" rx="6" />
        <rect className="qv-mascot__fill" x="99" y="54" width="12" height="24" rx="6" />
        <rect className="qv-mascot__fill" x="15" y="25" width="90" height="82" rx="38" />
        <rect className="qv-mascot__plate" x="26" y="39" width="68" height="53" rx="25" />
        <g className="qv-mascot__look">
          <ellipse className="qv-mascot__eye qv-mascot__fill" cx="47" cy="61" rx="6" ry="8" />
          <ellipse className="qv-mascot__eye qv-mascot__eye--right qv-mascot__fill" cx="73" cy="61" rx="6" ry="8" />
          <path className="qv-mascot__happy qv-mascot__stroke" d="M40 63 Q47 53 54 63 M66 63 Q73 53 80 63" />
          <path
            className="qv-mascot__cross qv-mascot__stroke"
            d="M42 56 L52 66 M52 56 L42 66 M68 56 L78 66 M78 56 L68 66"
          />
          <path className="qv-mascot__mouth qv-mascot__stroke" d="M52 76 Q60 83 68 76" />
          <path className="qv-mascot__flat qv-mascot__stroke" d="M53 79 H67" />
          <ellipse className="qv-mascot__wow qv-mascot__fill" cx="60" cy="79" rx="4.5" ry="5.5" />
        </g>
        <circle className="qv-mascot__cheek qv-mascot__fill" cx="36" cy="76" r="4.5" />
        <circle className="qv-mascot__cheek qv-mascot__fill" cx="84" cy="76" r="4.5" />
      </g>
      <g className="qv-mascot__alert">
        <circle className="qv-mascot__fill qv-mascot__alert-disc" cx="100" cy="22" r="13" />
        <path className="qv-mascot__alert-mark" d="M100 15 V24 M100 29.5 V30" />
      </g>
    </svg>
  );
}
