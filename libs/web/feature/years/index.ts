// Screens, guards and navigation of the year routes.
import './overview/overview.css';
export * from './YearScreens';
export * from './TaskContextFollower';
export * from './guards';
export * from './navigation';
export * from './routeMarks';
export * from './answerLinks';
export * from './overview/TasksStatusCard';
export { useTransitionTarget } from './overview/TaskTransition';
export { TaskSticker } from './overview/TaskSticker';
